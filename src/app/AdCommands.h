// Scenario commands for the offline advertising SDK, and for the app's network and links:
//   ads loads fill|no-fill|fail            how later loads answer
//   ads ending player|complete|early       how later adverts end
//   ads expect requests FORMAT N           load requests so far (banner, interstitial, rewarded)
//   ads expect showing FORMAT|none         the full-screen advert on screen
//   ads expect banner shown|hidden|none    the loaded banner
//   network online|offline                 what the device reports from now on
//   shell expect link "ADDRESS"|none       the last address handed to the browser
//   shell expect quality N                 the current quality preset
#pragma once

void registerAdCommands();

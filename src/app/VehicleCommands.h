// Scenario script commands that drive the player's vehicles and walk the character, and
// check where they are and how fast they go.
#pragma once

// Adds drive, walk, expect-speed and expect-near to the script language.
void registerVehicleCommands();

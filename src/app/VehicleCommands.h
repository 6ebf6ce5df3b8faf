// Scenario script commands that drive the player's vehicles and walk the character, check where
// they are and how fast they go, and print what the game shows for the tools that read it.
#pragma once
#include <iosfwd>

// Adds drive, drive-to, walk, expect-speed, expect-near, expect-heading, expect-roll and print
// to the script language.
void registerVehicleCommands();
// Where print writes its JSON lines (standard output unless set; nullptr sets it back).
void setProbeOutput(std::ostream* out);

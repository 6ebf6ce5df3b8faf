// Registers every component kind, engine and game, with the global registry (once), after the
// game's settings, their defaults and its controls' actions.
#pragma once

// Called before the settings file is read, so that the file may give the game's keys.
void registerAllComponents();

// Puts every class-level field of the game back to its default, as in a fresh process.
void resetAllClassState();

// Registers every component kind, engine and game, with the global registry (once).
#pragma once

void registerAllComponents();

// Puts every class-level field of the game back to its default, as in a fresh process.
void resetAllClassState();

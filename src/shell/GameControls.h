// The game's controls: every action the player can bind, with the label the controls menu shows,
// what it holds or presses and its default keyboard keys and gamepad inputs.
#pragma once

// Gives the engine's bindings the game's actions, in the order the controls menu lists them.
// Called once at start, before the settings file is read.
void registerGameActions();

// Registers every component kind, engine and game, with the global registry (once).
#pragma once

void registerAllComponents();

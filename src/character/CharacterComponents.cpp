// The component kinds of the character: clothing, appearance, getting on and off vehicles, as scene files name them.
#include "character/CharacterComponents.h"

#include "platform/core/ComponentRegistry.h"

void registerCharacterComponents(ComponentRegistry& registry) {
    (void)registry;
}

void resetCharacterClassState() {
}

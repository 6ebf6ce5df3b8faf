// The component kinds of the game state, the money display and the money codes, as scene files name them.
#include "state/StateComponents.h"

#include "platform/core/ComponentRegistry.h"
#include "state/DataGame.h"
#include "state/Dinheiro.h"
#include "state/codigodinheiro.h"
#include "state/dinheirocodigo.h"

void registerStateComponents(ComponentRegistry& registry) {
    registry.add<DataGame>("DataGame");
    registry.add<Dinheiro>("Dinheiro");
    registry.add<codigodinheiro>("codigodinheiro");
    registry.add<dinheirocodigo>("dinheirocodigo");
}

void resetStateClassState() { DataGame::resetClassState(); }

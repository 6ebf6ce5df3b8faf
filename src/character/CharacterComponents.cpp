// The component kinds of the character: clothing, appearance, getting on and off vehicles, as scene files name them.
#include "character/CharacterComponents.h"

#include "character/Descerdamoto.h"
#include "character/Passada.h"
#include "character/datalojaderoupas.h"
#include "character/ligardesligarmoto.h"
#include "character/lojaroupa.h"
#include "character/scriptpersonagemfora.h"
#include "platform/core/ComponentRegistry.h"

// Ties each character component class to the name string given for it, and resets the outfit that
// datalojaderoupas keeps in static fields.
void registerCharacterComponents(ComponentRegistry& registry) {
    registry.add<datalojaderoupas>("datalojaderoupas");
    registry.add<lojaroupa>("lojaroupa");
    registry.add<Descerdamoto>("Descerdamoto");
    registry.add<ligardesligarmoto>("ligardesligarmoto");
    registry.add<scriptpersonagemfora>("scriptpersonagemfora");
    registry.add<Passada>("Passada");
}

// The outfit belongs to the class, not to a store object, so it outlives every scene. Without this
// reset, a second run in the same process would start in the clothes of the one before.
void resetCharacterClassState() {
    datalojaderoupas::capacete = 0;
    datalojaderoupas::oculos = 0;
    datalojaderoupas::camisas = 0;
    datalojaderoupas::shorts = 0;
    datalojaderoupas::relogio = 0;
    datalojaderoupas::mochila = 0;
    datalojaderoupas::bone = 0;
}

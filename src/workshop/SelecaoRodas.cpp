// Paging and showing the wheel selector's sets.
#include "workshop/SelecaoRodas.h"

#include "platform/core/NumberFormat.h"
#include "platform/core/SceneObject.h"
#include "state/DataGame.h"

// The two buttons move DataGame::RodasIndex, and the frame hook turns that index into a price text
// and four active wheels, so a press reaches the scene through the next frame hook. rodaatual is
// stepped beside the index but feeds only the number label, so the two can differ.
void SelecaoRodas::onStart() {
    BotaoProximo->addListener(*this, [this] { Proximo(); });
    BotaoAnterior->addListener(*this, [this] { Anterior(); });
}

void SelecaoRodas::onFrame() {
    modelorodas->text = formatInt(rodaatual);
    const int k = DataGame::RodasIndex;
    // The wheel shop pages the shared index up to 18: beyond this selector's sets the price
    // keeps its last text and the wheels stay as they are.
    if (k < 0 || k > LastSet) return;
    mostrarvalorrodas->text = formatFloat(valoresrodas[size_t(k)]);
    // Set 2 starts at entry 8, so entries 8 to 11 are switched on and the others off; empty
    // entries are skipped.
    const int first = k * WheelsPerSet;
    for (int i = 0; i < int(Rodas.size()); ++i)
        if (SceneObject* wheel = Rodas[size_t(i)].get()) wheel->setActive(i >= first && i < first + WheelsPerSet);
}

// Each counter has its own limit: with the shared index at 13 and rodaatual at 5, a press leaves
// the index and moves the number to 6.
void SelecaoRodas::Proximo() {
    if (DataGame::RodasIndex < LastSet) DataGame::RodasIndex += 1;
    if (rodaatual < LastSet) rodaatual += 1;
}

void SelecaoRodas::Anterior() {
    if (DataGame::RodasIndex > 0) DataGame::RodasIndex -= 1;
    if (rodaatual > 0) rodaatual -= 1;
}

void SelecaoRodas::describe(ComponentType<SelecaoRodas>& type) {
    type.field("Rodas", &SelecaoRodas::Rodas).atLeast(size_t(SetCount) * WheelsPerSet);
    // onFrame reads entries 0 to 13 without a size check and relies on this minimum.
    type.field("valoresrodas", &SelecaoRodas::valoresrodas).atLeast(SetCount);
    type.field("mostrarvalorrodas", &SelecaoRodas::mostrarvalorrodas);
    type.field("modelorodas", &SelecaoRodas::modelorodas);
    type.field("rodaatual", &SelecaoRodas::rodaatual).setOptional();
    type.field("BotaoProximo", &SelecaoRodas::BotaoProximo);
    type.field("BotaoAnterior", &SelecaoRodas::BotaoAnterior);
    type.field("comprar", &SelecaoRodas::comprar).setOptional();
    type.operation("Proximo", &SelecaoRodas::Proximo);
    type.operation("Anterior", &SelecaoRodas::Anterior);
}

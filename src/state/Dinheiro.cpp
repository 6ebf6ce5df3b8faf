// The money display and the fixed rewards.
#include "state/Dinheiro.h"

#include "platform/core/Input.h"
#include "platform/core/NumberFormat.h"
#include "platform/store/ProgressStore.h"
#include "state/DataGame.h"

namespace {
constexpr float KeyEReward = 10000;
constexpr float KeyTPenalty = 1000000;
}  // namespace

void Dinheiro::onFrame() {
    MoneyUI->text = formatFloat(DataGame::Result);
    // Zero uses the normal colour.
    MoneyUI->color = DataGame::Result < 0 ? cordinheironegativo : cordodinheiro;
    store().setFloat("Dinheiro", DataGame::Result);
    // The keys come after the store write, so their change shows and is stored next frame.
    if (input().keyDown("e")) DataGame::Result += KeyEReward;
    if (input().keyDown("t")) DataGame::Result -= KeyTPenalty;
}

void Dinheiro::DINHEIROPOW() { DataGame::Result += 35000; }
void Dinheiro::VIAGEM400() { DataGame::Result += 400; }
void Dinheiro::VIAGEM600() { DataGame::Result += 600; }
void Dinheiro::VIAGEM750() { DataGame::Result += 750; }
void Dinheiro::ANUNCIO300() { DataGame::Result += 300; }

void Dinheiro::describe(ComponentType<Dinheiro>& type) {
    type.field("MoneyUI", &Dinheiro::MoneyUI);
    type.field("cordodinheiro", &Dinheiro::cordodinheiro);
    type.field("cordinheironegativo", &Dinheiro::cordinheironegativo);
    type.operation("DINHEIROPOW", &Dinheiro::DINHEIROPOW);
    type.operation("VIAGEM400", &Dinheiro::VIAGEM400);
    type.operation("VIAGEM600", &Dinheiro::VIAGEM600);
    type.operation("VIAGEM750", &Dinheiro::VIAGEM750);
    type.operation("ANUNCIO300", &Dinheiro::ANUNCIO300);
}

// The sound-system shop's panel flow and the display of the chosen system.
#include "workshop/oficinasom.h"

#include "platform/core/Engine.h"
#include "platform/core/NumberFormat.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Log.h"
#include "platform/store/ProgressStore.h"
#include "state/DataGame.h"
#include "workshop/PartVariants.h"

using workshop::deactivateAt;
using workshop::valueAt;

// Runs a visit to the sound-system shop around one shared index, DataGame::IndexCaixas. Entering
// copies it to somusando, the system to return to, and somatual, the one priced; paging moves the
// shared index and somatual together, and the frame hook shows the indexed system in the car.
// Buying, or accepting the advert, makes the system on trial the one to return to and stores it,
// while leaving puts somusando back. If start finds no Pecascarro, no button is bound and the
// handlers return without doing anything.
void oficinasom::onStart() {
    // The shop serves whichever car the scene shows, so it takes the first record found.
    carro = engine().findComponent<Pecascarro>();
    if (!carro) {
        logError(workshop::where(*this) + "no Pecascarro among the scene's active objects; the sound-system shop does nothing");
        return;
    }
    DataGame::IndexCaixas = workshop::restoredIndex(*this, carro->keysom, LastSystem);
    BotaoProximo->addListener(*this, [this] { Proximo(); });
    BotaoAnterior->addListener(*this, [this] { Anterior(); });
    comprar->addListener(*this, [this] { coomprar(); });
    sair->addListener(*this, [this] { saiir(); });
    entrar->addListener(*this, [this] { entraar(); });
    btnsimanuncio->addListener(*this, [this] { anuncio(); });
}

void oficinasom::onFrame() {
    if (!carro) return;
    // Comes before the drawing below, so a system on trial is taken back in the same frame in
    // which the panel is found closed.
    if (open_ && !panelsom->activeInHierarchy()) saiir();
    comprar->object().setActive(DataGame::IndexCaixas != somusando);
    modelosom->text = formatInt(somatual);
    if (const float* price = valueAt(valoressom, somatual)) mostrarvalorsom->text = formatFloat(*price);
    workshop::showOnly(carro->soms, DataGame::IndexCaixas);
}

void oficinasom::entraar() {
    if (!carro) return;
    paneloficina->setActive(false);
    panelsom->setActive(true);
    open_ = true;
    somusando = DataGame::IndexCaixas;
    somatual = DataGame::IndexCaixas;
}

void oficinasom::Proximo() {
    if (!carro) return;
    if (DataGame::IndexCaixas < LastSystem) DataGame::IndexCaixas += 1;
    if (somatual < LastSystem) somatual += 1;
    // Going from 2 to 3 switches 2 off here, and the next frame hook shows 3. A press at the last
    // system stays at 5 and addresses 4.
    deactivateAt(carro->soms, DataGame::IndexCaixas - 1);
}

void oficinasom::Anterior() {
    if (!carro) return;
    if (DataGame::IndexCaixas > 0) DataGame::IndexCaixas -= 1;
    if (somatual > 0) somatual -= 1;
    deactivateAt(carro->soms, DataGame::IndexCaixas + 1);
}

void oficinasom::coomprar() {
    // Looked up by the number on show; without a price entry for it, nothing is sold.
    const float* price = valueAt(valoressom, somatual);
    if (!carro || !price) return;
    if (workshop::buyShown(DataGame::Result, *price, paneloficina, panelsom, DinheiroInsuficiente)) storeChosenSystem();
}

void oficinasom::anuncio() {
    if (!carro) return;
    DinheiroInsuficiente->setActive(false);
    storeChosenSystem();
}

void oficinasom::saiir() {
    if (!carro) return;
    // Entered with 2 and left while trying 4, the index returns to 2. Once 4 has been bought,
    // somusando is already 4 and the new system stays.
    DataGame::IndexCaixas = somusando;
    // Cleared so that the frame hook does not leave a second time for the same visit.
    open_ = false;
    workshop::leaveShop(paneloficina, panelsom, DinheiroInsuficiente);
}

void oficinasom::storeChosenSystem() {
    // From here on saiir() returns to this system.
    somusando = DataGame::IndexCaixas;
    DataGame::somcomprado = float(DataGame::IndexCaixas);
    store().setInt(carro->keysom, DataGame::IndexCaixas);
}

void oficinasom::describe(ComponentType<oficinasom>& type) {
    type.field("caixas", &oficinasom::caixas).setOptional();
    // Optional because onStart() looks the car up itself.
    type.field("carro", &oficinasom::carro).setOptional();
    // One price for each index from 0 to 5, so six.
    type.field("valoressom", &oficinasom::valoressom).atLeast(SystemCount);
    type.field("mostrarvalorsom", &oficinasom::mostrarvalorsom);
    type.field("modelosom", &oficinasom::modelosom);
    type.field("panelsom", &oficinasom::panelsom);
    type.field("paneloficina", &oficinasom::paneloficina);
    type.field("DinheiroInsuficiente", &oficinasom::DinheiroInsuficiente);
    type.field("BotaoProximo", &oficinasom::BotaoProximo);
    type.field("BotaoAnterior", &oficinasom::BotaoAnterior);
    type.field("comprar", &oficinasom::comprar);
    type.field("sair", &oficinasom::sair);
    type.field("entrar", &oficinasom::entrar);
    type.field("btnsimanuncio", &oficinasom::btnsimanuncio);
    type.field("veiculo", &oficinasom::veiculo).setOptional();
    type.operation("Proximo", &oficinasom::Proximo);
    type.operation("Anterior", &oficinasom::Anterior);
    type.operation("coomprar", &oficinasom::coomprar);
    type.operation("anuncio", &oficinasom::anuncio);
    type.operation("saiir", &oficinasom::saiir);
    type.operation("entraar", &oficinasom::entraar);
}

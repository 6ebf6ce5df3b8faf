// The wheel shop's panel flow and the display of the chosen set.
#include "workshop/selecionarrodas.h"

#include "platform/core/NumberFormat.h"
#include "platform/core/SceneObject.h"
#include "platform/store/ProgressStore.h"
#include "state/DataGame.h"
#include "workshop/PartVariants.h"

using workshop::deactivateAt;
using workshop::valueAt;

// Tries wheel sets on one car and keeps the set that is bought or taken after an advert.
// DataGame::RodasIndex is the set on the wheels, rodaatual the one priced and rodausando the one
// to go back to; entering makes all three equal, and paging moves the first two. The frame hook
// redraws the labels, the buy button and the wheels from these values. Start reads the stored set
// through carro, so the scene must have set it.
void selecionarrodas::onStart() {
    DataGame::RodasIndex = workshop::restoredIndex(*this, carro->keyrodas, LastSet);
    BotaoProximo->addListener(*this, [this] { Proximo(); });
    BotaoAnterior->addListener(*this, [this] { Anterior(); });
    comprar->addListener(*this, [this] { coomprar(); });
    sair->addListener(*this, [this] { saiir(); });
    entrar->addListener(*this, [this] { entraar(); });
    btnsimanuncio->addListener(*this, [this] { anuncio(); });
}

void selecionarrodas::onFrame() {
    // A panel hidden from outside (its zone closed, the car towed away) is left as its leave
    // button leaves it: the set only looked at comes off, and the next visit starts at the
    // workshop's panel.
    if (open_ && !panelrodas->activeInHierarchy()) saiir();
    // Nothing to buy while the set on show is the one already fitted.
    comprar->object().setActive(DataGame::RodasIndex != rodausando);
    modelorodas->text = formatInt(rodaatual);
    if (const float* price = valueAt(valoresrodas, rodaatual)) mostrarvalorrodas->text = formatFloat(*price);
    // The same index goes to all four wheel arrays, so the wheels change together.
    for (const auto* w : wheels()) workshop::showOnly(*w, DataGame::RodasIndex);
}

void selecionarrodas::entraar() {
    paneloficina->setActive(false);
    panelrodas->setActive(true);
    open_ = true;
    rodaatual = DataGame::RodasIndex;
    // Remembered before any paging, so that saiir() has the set to put back.
    rodausando = DataGame::RodasIndex;
}

void selecionarrodas::Proximo() {
    if (DataGame::RodasIndex < LastSet) DataGame::RodasIndex += 1;
    // Steps beside RodasIndex from the same starting value and with the same limit, so the price
    // charged belongs to the set on show.
    if (rodaatual < LastSet) rodaatual += 1;
    // The index has already moved, so the set just left is one below: going from 4 to 5 switches 4
    // off at each wheel. A press at 18 stays there and addresses 17.
    for (const auto* w : wheels()) deactivateAt(*w, DataGame::RodasIndex - 1);
}

void selecionarrodas::Anterior() {
    if (DataGame::RodasIndex > 0) DataGame::RodasIndex -= 1;
    if (rodaatual > 0) rodaatual -= 1;
    // Here the set just left is one above: going from 5 to 4 switches 5 off.
    for (const auto* w : wheels()) deactivateAt(*w, DataGame::RodasIndex + 1);
}

void selecionarrodas::coomprar() {
    const float* price = valueAt(valoresrodas, rodaatual);
    if (!price) return;
    // The wheel shop needs strictly more money than the price; the showroom accepts equal money.
    if (workshop::buyShown(DataGame::Result, *price, paneloficina, panelrodas, DinheiroInsuficiente)) storeChosenSet();
}

void selecionarrodas::anuncio() {
    DinheiroInsuficiente->setActive(false);
    storeChosenSet();
}

void selecionarrodas::saiir() {
    // Drops a set that was only tried: entered with 3 and left on 7, the index is 3 again. A set
    // that was kept is already in rodausando.
    DataGame::RodasIndex = rodausando;
    open_ = false;
    workshop::leaveShop(paneloficina, panelrodas, DinheiroInsuficiente);
}

std::array<const std::vector<ObjectRef>*, 4> selecionarrodas::wheels() const {
    // Pointers to the member arrays, so no list is copied on each frame.
    return {&direitafrente, &esquerdatras, &direitatras, &esquerdafrente};
}

void selecionarrodas::storeChosenSet() {
    rodausando = DataGame::RodasIndex;
    // Stored under the key onStart() reads, so the choice comes back at the next start.
    store().setInt(carro->keyrodas, DataGame::RodasIndex);
}

void selecionarrodas::describe(ComponentType<selecionarrodas>& type) {
    type.field("carro", &selecionarrodas::carro);
    // The highest index is 18, so each wheel array, like the price list, needs 19 entries.
    type.field("direitafrente", &selecionarrodas::direitafrente).atLeast(SetCount);
    type.field("esquerdafrente", &selecionarrodas::esquerdafrente).atLeast(SetCount);
    type.field("direitatras", &selecionarrodas::direitatras).atLeast(SetCount);
    type.field("esquerdatras", &selecionarrodas::esquerdatras).atLeast(SetCount);
    type.field("valoresrodas", &selecionarrodas::valoresrodas).atLeast(SetCount);
    type.field("mostrarvalorrodas", &selecionarrodas::mostrarvalorrodas);
    type.field("modelorodas", &selecionarrodas::modelorodas);
    type.field("panelrodas", &selecionarrodas::panelrodas);
    type.field("paneloficina", &selecionarrodas::paneloficina);
    type.field("DinheiroInsuficiente", &selecionarrodas::DinheiroInsuficiente);
    type.field("BotaoProximo", &selecionarrodas::BotaoProximo);
    type.field("BotaoAnterior", &selecionarrodas::BotaoAnterior);
    type.field("comprar", &selecionarrodas::comprar);
    type.field("sair", &selecionarrodas::sair);
    type.field("entrar", &selecionarrodas::entrar);
    type.field("btnsimanuncio", &selecionarrodas::btnsimanuncio);
    type.operation("Proximo", &selecionarrodas::Proximo);
    type.operation("Anterior", &selecionarrodas::Anterior);
    type.operation("coomprar", &selecionarrodas::coomprar);
    type.operation("anuncio", &selecionarrodas::anuncio);
    type.operation("saiir", &selecionarrodas::saiir);
    type.operation("entraar", &selecionarrodas::entraar);
}

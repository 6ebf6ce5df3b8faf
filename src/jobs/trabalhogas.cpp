// The gas-cylinder delivery job.
#include "jobs/trabalhogas.h"

#include "jobs/JobSteps.h"
#include "platform/core/Random.h"
#include "state/DataGame.h"

#include <algorithm>
#include <string>

using namespace jobs;

// Runs the delivery round by moving, showing and hiding scene objects. trabalhar swaps the current
// car's scene part and camera for the truck's, draws a place and shows the cylinders;
// proximaentrega then pays for one delivery at a time, and cancelartrabalho swaps the car back.
// The index of the current car may be absent, in which case its part and camera are left alone and
// the rest of the step still runs.
std::optional<size_t> trabalhogas::car(const char* operation) const {
    return currentCar(std::string("trabalhogas.") + operation, std::min(cenas.size(), camerasdrv.size()));
}

// Each place is a fresh draw; the same place may come twice in a row.
void trabalhogas::sendToDelivery() {
    entrega = random().range(0, Places);
    const ObjectRef& place = lugaresentrega[size_t(entrega)];
    moveTo(cubodaentrega, place);
    moveTo(localirgps, place);
}

void trabalhogas::trabalhar() {
    const auto c = car("trabalhar");
    show(cenasaveirogaz);
    if (c) hide(cenas[*c]);
    sendToDelivery();
    for (int i = 0; i < Cylinders; ++i) show(botijoes[size_t(i)]);
    hide(cubopegarmaiscarga);
    show(cubodaentrega);
    show(localirgps);
    if (c) hide(camerasdrv[*c]);
    show(camerasaveiro);
}

// The count goes back to 0 only when a load is fully delivered: a load started after a
// cancel ends after the deliveries that were left, each of them paid once.
void trabalhogas::proximaentrega() {
    const int n = quantidadedeentregasfeitas;
    hide(botijoes[size_t(n)]);
    DataGame::Result += float(valorporentrega);
    ++pagos;
    if (n == Cylinders - 1) {
        show(canvasentregasconcluidas);
        hide(localirgps);
        hide(cubodaentrega);
        quantidadedeentregasfeitas = 0;
        return;
    }
    quantidadedeentregasfeitas = n + 1;
    sendToDelivery();
}

// The marker shows at the depot too, so that the way back to load again is guided.
void trabalhogas::pegarmaiscarga() {
    moveTo(localirgps, posicaoinicialcarro);
    show(localirgps);
    show(cubopegarmaiscarga);
}

void trabalhogas::cancelartrabalho() {
    // The car is looked up afresh, not remembered from trabalhar.
    const auto c = car("cancelartrabalho");
    placeAt(carro, posicaoinicialcarro);
    hide(localirgps);
    hide(cubodaentrega);
    show(cubopegarmaiscarga);
    hide(cenasaveirogaz);
    if (c) {
        show(cenas[*c]);
        show(camerasdrv[*c]);
    }
    hide(camerasaveiro);
}

void trabalhogas::describe(ComponentType<trabalhogas>& type) {
    using G = trabalhogas;
    type.field("cenasaveirogaz", &G::cenasaveirogaz);
    type.field("carro", &G::carro);
    type.field("camerasaveiro", &G::camerasaveiro);
    type.field("posicaoinicialcarro", &G::posicaoinicialcarro);
    // Cylinders and places are indexed without a length test in the job's steps, so these minimum
    // lengths are what keeps the indices in range.
    type.field("botijoes", &G::botijoes).atLeast(Cylinders);
    type.field("lugaresentrega", &G::lugaresentrega).atLeast(Places);
    type.field("localirgps", &G::localirgps);
    type.field("entrega", &G::entrega).setOptional();
    type.field("cubopegarmaiscarga", &G::cubopegarmaiscarga);
    type.field("cubodaentrega", &G::cubodaentrega);
    type.field("valorporentrega", &G::valorporentrega);
    type.field("canvasentregasconcluidas", &G::canvasentregasconcluidas);
    type.field("camerasdrv", &G::camerasdrv).atLeast(PerCarEntries);
    type.field("cenas", &G::cenas).atLeast(PerCarEntries);
    type.operation("trabalhar", &G::trabalhar);
    type.operation("proximaentrega", &G::proximaentrega);
    type.operation("pegarmaiscarga", &G::pegarmaiscarga);
    type.operation("cancelartrabalho", &G::cancelartrabalho);
}

// The ride-hailing job.
#include "jobs/UBRETAXI.h"

#include "jobs/JobSteps.h"
#include "platform/core/Random.h"
#include "state/DataGame.h"

using namespace jobs;

// Runs rides in a loop, with the passenger and both places held as indices. buscartrabalho draws
// the first passenger and pick-up, trabalharcelular adds a drop-off and shows the waiting figure,
// pegarcliente puts the passenger aboard, and entregaretrabalhar pays and offers the next ride.
// parardetrabalhar leaves the loop and gives the phone buttons back.
int UBRETAXI::drawPlace() { return random().range(0, Places); }

// Changes only the index, so it can run after offerPassenger; the drop-off zone is not placed
// until pegarcliente.
void UBRETAXI::redrawDropOffIfAtPickUp() {
    if (ondelevar == ondebuscar) ondelevar = drawPlace();
}

// The waiting figure and the pick-up zone stand at the pick-up place with its heading.
void UBRETAXI::offerPassenger() {
    const ObjectRef& place = locaisentregas[size_t(ondebuscar)];
    const ObjectRef& figure = clientesempe[size_t(cliente)];
    moveTo(cubogps, place);
    placeAt(figure, place);
    placeAt(cubopegarcliente, place);
    show(cubopegarcliente);
    show(cubogps);
    show(figure);
}

// Shows nothing yet; trabalharcelular relies on the passenger and pick-up chosen here.
void UBRETAXI::buscartrabalho() {
    cliente = random().range(0, Passengers);
    ondebuscar = drawPlace();
}

void UBRETAXI::trabalharcelular() {
    ondelevar = drawPlace();
    offerPassenger();
    redrawDropOffIfAtPickUp();
    hide(botaotrabalharcelular);
    gpscelular->setEnabled(false);
    // The delivery button is touched only when moto is set, here and when work stops.
    if (moto) entregacelular->setEnabled(false);
}

void UBRETAXI::pegarcliente() {
    // Keeps the index of the passenger aboard, because cliente moves on to the next one at
    // delivery.
    clienteatual = cliente;
    redrawDropOffIfAtPickUp();
    hide(cubopegarcliente);
    show(clientesmotoecarro[size_t(cliente)]);
    hide(clientesempe[size_t(cliente)]);
    const ObjectRef& place = locaisentregas[size_t(ondelevar)];
    moveTo(cubogps, place);
    placeAt(cuboentregarcliente, place);
    show(cubogps);
    show(cuboentregarcliente);
    // The panel closes later in the sequence, while this method returns at once.
    startSequence(fecharcanvaspegar());
}

void UBRETAXI::entregaretrabalhar() {
    // Must come before cliente is redrawn: with passenger 1 aboard and 4 drawn next, the wrong
    // figure would be hidden.
    hide(clientesmotoecarro[size_t(cliente)]);
    ondebuscar = drawPlace();
    hide(cuboentregarcliente);
    cliente = random().range(0, Passengers);
    DataGame::Result += float(recompensalitecoins);
    ++pagos;
    ondelevar = drawPlace();
    offerPassenger();
    redrawDropOffIfAtPickUp();
    hide(botaotrabalharcelular);
    startSequence(fecharcanvasentregar());
}

void UBRETAXI::parardetrabalhar() {
    hide(clientesmotoecarro[size_t(clienteatual)]);
    hide(cuboentregarcliente);
    hide(cubogps);
    hide(cubopegarcliente);
    // The waiting figure goes by cliente and the one aboard by clienteatual, as the two can differ
    // after a delivery.
    hide(clientesempe[size_t(cliente)]);
    startSequence(fecharcanvasentregar());
    show(botaotrabalharcelular);
    gpscelular->setEnabled(true);
    if (moto) entregacelular->setEnabled(true);
}

// Pays without raising pagos, so the HUD's completion notice does not react to it.
void UBRETAXI::ganharecompensa() { DataGame::Result += float(recompensalitecoins); }

Sequence UBRETAXI::fecharcanvaspegar() {
    // The sequence pauses here and hides the panel only once the delay has passed.
    co_await wait(PanelCloseDelay);
    hide(canvaspegarcliente);
}

Sequence UBRETAXI::fecharcanvasentregar() {
    co_await wait(PanelCloseDelay);
    hide(canvasentregarcliente);
}

void UBRETAXI::describe(ComponentType<UBRETAXI>& type) {
    using U = UBRETAXI;
    // The sizes cover the full range of each draw, so place and passenger indices need no check.
    type.field("locaisentregas", &U::locaisentregas).atLeast(Places);
    type.field("clientesempe", &U::clientesempe).atLeast(Passengers);
    type.field("clientesmotoecarro", &U::clientesmotoecarro).atLeast(Passengers);
    type.field("cuboentregarcliente", &U::cuboentregarcliente);
    type.field("cubopegarcliente", &U::cubopegarcliente);
    type.field("cubogps", &U::cubogps);
    type.field("botaotrabalharcelular", &U::botaotrabalharcelular);
    type.field("recompensalitecoins", &U::recompensalitecoins);
    type.field("canvaspegarcliente", &U::canvaspegarcliente);
    type.field("canvasentregarcliente", &U::canvasentregarcliente);
    type.field("moto", &U::moto);
    type.field("gpscelular", &U::gpscelular);
    type.field("entregacelular", &U::entregacelular);
    type.operation("buscartrabalho", &U::buscartrabalho);
    type.operation("trabalharcelular", &U::trabalharcelular);
    type.operation("pegarcliente", &U::pegarcliente);
    type.operation("entregaretrabalhar", &U::entregaretrabalhar);
    type.operation("parardetrabalhar", &U::parardetrabalhar);
    type.operation("ganharecompensa", &U::ganharecompensa);
}

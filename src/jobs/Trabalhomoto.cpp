// The motorbike delivery job.
#include "jobs/Trabalhomoto.h"

#include "jobs/JobSteps.h"
#include "platform/core/Random.h"
#include "state/DataGame.h"

using namespace jobs;

// Runs the delivery loop by moving one pick-up zone, one delivery zone and one GPS point between
// places. buscartrabalho draws the first pair of places, trabalharcelular opens the pick-up,
// trabalhar swaps it for the delivery, and completarecontinuarentregando pays and opens the next
// pick-up until cancelartrabalho clears up. The pick-up index is static while the delivery index
// belongs to the instance.
void Trabalhomoto::drawDelivery() {
    localdeirbuscar = random().range(0, PickUpPlaces);
    entregaatual = random().range(0, DeliveryPlaces);
}

// Only moves things; callers show the zone themselves. The place must have been drawn beforehand.
void Trabalhomoto::sendToPickUp() {
    const ObjectRef& pickUp = buscartrabalhoposicao[size_t(localdeirbuscar)];
    moveTo(localirgps, pickUp);
    moveTo(cubotrabalhar, pickUp);
}

// Switched off, not hidden: the buttons stay on the phone but their taps stop.
void Trabalhomoto::setPhoneButtonsEnabled(bool on) {
    mototaxicel->setEnabled(on);
    gpscel->setEnabled(on);
}

void Trabalhomoto::buscartrabalho() {
    // Remembers whether the player's own backpack was on, before trabalhar hides it, so that
    // cancelling can bring it back.
    condicaomochila = mochilaperson->activeSelf();
    drawDelivery();
    moveTo(cubotrabalhar, buscartrabalhoposicao[size_t(localdeirbuscar)]);
}

// Draws nothing itself: it opens the pick-up place that localdeirbuscar already holds.
void Trabalhomoto::trabalharcelular() {
    sendToPickUp();
    show(cubotrabalhar);
    show(localirgps);
    hide(botaotrabalharcelular);
    setPhoneButtonsEnabled(false);
}

void Trabalhomoto::trabalhar() {
    show(mochilaentregapersonagem);
    show(mochilaentregapersonagemmoto);
    hide(mochilaperson);
    hide(mochilapersonmoto);
    // This place was drawn together with the pick-up, before the player set out.
    const ObjectRef& place = locaisentregar[size_t(entregaatual)];
    moveTo(localirgps, place);
    moveTo(cuboentrega, place);
    show(cuboentrega);
    show(localirgps);
    hide(cubotrabalhar);
    setPhoneButtonsEnabled(false);
}

void Trabalhomoto::completarecontinuarentregando() {
    // Overwrites both places at once, which is fine for the pay because valorentregas is the same
    // for every delivery.
    drawDelivery();
    DataGame::Result += float(valorentregas);
    ++pagos;
    hide(cuboentrega);
    sendToPickUp();
    // The GPS point is still shown from trabalhar, so moving it in sendToPickUp is enough.
    show(cubotrabalhar);
}

void Trabalhomoto::cancelartrabalho() {
    // Without this test, a player who started with no backpack would end up wearing one.
    if (condicaomochila) {
        show(mochilaperson);
        show(mochilapersonmoto);
    }
    hide(mochilaentregapersonagem);
    hide(mochilaentregapersonagemmoto);
    // Both zones are hidden whichever is up, so the job can be cancelled at any step.
    hide(cubotrabalhar);
    hide(localirgps);
    hide(cuboentrega);
    show(botaotrabalharcelular);
    setPhoneButtonsEnabled(true);
}

void Trabalhomoto::describe(ComponentType<Trabalhomoto>& type) {
    using T = Trabalhomoto;
    type.field("localirgps", &T::localirgps);
    // These minimum sizes match the draw limits, which is why the places are indexed without
    // checks.
    type.field("buscartrabalhoposicao", &T::buscartrabalhoposicao).atLeast(PickUpPlaces);
    type.field("mochilaentregapersonagemmoto", &T::mochilaentregapersonagemmoto);
    type.field("mochilaentregapersonagem", &T::mochilaentregapersonagem);
    type.field("mochilapersonmoto", &T::mochilapersonmoto);
    type.field("mochilaperson", &T::mochilaperson);
    type.field("locaisentregar", &T::locaisentregar).atLeast(DeliveryPlaces);
    type.field("cuboentrega", &T::cuboentrega);
    type.field("cubotrabalhar", &T::cubotrabalhar);
    type.field("valorentregas", &T::valorentregas);
    type.field("botaotrabalharcelular", &T::botaotrabalharcelular);
    type.field("mototaxicel", &T::mototaxicel);
    type.field("gpscel", &T::gpscel);
    type.operation("buscartrabalho", &T::buscartrabalho);
    type.operation("trabalharcelular", &T::trabalharcelular);
    type.operation("trabalhar", &T::trabalhar);
    type.operation("completarecontinuarentregando", &T::completarecontinuarentregando);
    type.operation("cancelartrabalho", &T::cancelartrabalho);
}

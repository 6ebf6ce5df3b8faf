// The ride-hailing job: a passenger waits at one of forty-two places, rides with the player to
// a drop-off place for a reward, and the next passenger is offered at once.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/ui/Button.h"

#include <vector>

class UBRETAXI : public Component {
public:
    // Scene-configured.
    std::vector<ObjectRef> locaisentregas;
    std::vector<ObjectRef> clientesempe;
    std::vector<ObjectRef> clientesmotoecarro;
    ObjectRef cuboentregarcliente;
    ObjectRef cubopegarcliente;
    ObjectRef cubogps;
    ObjectRef botaotrabalharcelular;
    int recompensalitecoins = 0;
    ObjectRef canvaspegarcliente;
    ObjectRef canvasentregarcliente;
    bool moto = false;
    Ref<Button> gpscelular;
    Ref<Button> entregacelular;

    static constexpr int Places = 42;
    static constexpr int Passengers = 6;
    // The pick-up and drop-off panels stay up this long after their operation.
    static constexpr double PanelCloseDelay = 0.2;

    void buscartrabalho();
    void trabalharcelular();
    void pegarcliente();
    void entregaretrabalhar();
    void parardetrabalhar();
    void ganharecompensa();

    int pickUpPlace() const { return ondebuscar; }
    int dropOffPlace() const { return ondelevar; }
    int waitingPassenger() const { return cliente; }
    // Rides paid on drop-off since the component was made (the HUD's completion notice counts
    // them; the advert-like ganharecompensa is no ride).
    int paidRounds() const { return pagos; }

    static void describe(ComponentType<UBRETAXI>& type);

private:
    int drawPlace();
    // Steers the drop-off away from the pick-up by one redraw, which stands even if equal again.
    void redrawDropOffIfAtPickUp();
    void offerPassenger();
    Sequence fecharcanvaspegar();
    Sequence fecharcanvasentregar();

    int ondebuscar = 0;
    int ondelevar = 0;
    int cliente = 0;
    int clienteatual = 0;
    int pagos = 0;
};

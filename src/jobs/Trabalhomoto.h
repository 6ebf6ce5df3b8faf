// The motorbike delivery job: from the phone to a pick-up, on with the delivery backpack, to
// one of fifty delivery places for a fixed pay, and straight on to the next pick-up.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/ui/Button.h"

#include <vector>

class Trabalhomoto : public Component {
public:
    // Scene-configured.
    ObjectRef localirgps;
    std::vector<ObjectRef> buscartrabalhoposicao;
    ObjectRef mochilaentregapersonagemmoto;
    ObjectRef mochilaentregapersonagem;
    ObjectRef mochilapersonmoto;
    ObjectRef mochilaperson;
    std::vector<ObjectRef> locaisentregar;
    ObjectRef cuboentrega;
    ObjectRef cubotrabalhar;
    int valorentregas = 0;
    ObjectRef botaotrabalharcelular;
    Ref<Button> mototaxicel;
    Ref<Button> gpscel;

    static constexpr int PickUpPlaces = 2;
    static constexpr int DeliveryPlaces = 50;

    void buscartrabalho();
    void trabalharcelular();
    void trabalhar();
    void completarecontinuarentregando();
    void cancelartrabalho();

    int deliveryPlace() const { return entregaatual; }
    static int pickUpPlace() { return localdeirbuscar; }
    // Deliveries paid since the component was made (the HUD's completion notice counts them).
    int paidRounds() const { return pagos; }
    // Back to the class default (a fresh process); the test fixture calls it.
    static void resetClassState() { localdeirbuscar = 0; }

    static void describe(ComponentType<Trabalhomoto>& type);

private:
    void drawDelivery();
    void sendToPickUp();
    void setPhoneButtonsEnabled(bool on);

    int entregaatual = 0;
    int pagos = 0;
    bool condicaomochila = false;

    // The current pick-up place, 0 or 1; shared by every instance and kept across scenes.
    inline static int localdeirbuscar = 0;
};

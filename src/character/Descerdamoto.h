// Getting off and on the motorbike: switches between the walking and the riding parts of
// the scene, and offers the get-off button only while the motorbike is nearly at rest. Nobody
// rides a motorbike left standing: getting off takes the rider's input from it, getting on
// gives back what the rider left (a running engine drives on at once).
#pragma once
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/vehicle/VehicleController.h"

#include <optional>

class Descerdamoto : public Component {
public:
    // Scene-configured.
    Ref<VehicleController> velocimetro;
    ObjectRef personagem;
    ObjectRef personagemmoto;
    ObjectRef cenaperson;
    ObjectRef cameramoto;
    ObjectRef canvasmoto;
    ObjectRef macacomoto;
    ObjectRef cuboposicaopersonagem;
    ObjectRef botaosair;

    void sairmoto();
    void entrarmoto();

    // The fastest the motorbike may go (in the kit's km/h) and still offer the get-off button.
    static constexpr float GetOffSpeed = 2.0f;

    static void describe(ComponentType<Descerdamoto>& type);

protected:
    void onFrame() override;

private:
    // The vehicle's input flag as the rider left it; empty until the first getting off.
    std::optional<bool> leftInput_;
};

// The on-screen controls of the vehicle the player is in or on: of the listed vehicles, the
// first in use has its panels shown and every other panel is hidden, so that the keys and pad
// buttons that press on-screen buttons (lights, indicators, engine) reach that vehicle only.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/vehicle/VehicleController.h"

#include <vector>

class ControlesDoVeiculo : public Component {
public:
    // Scene-configured, one entry each: a vehicle and a panel of its controls (a vehicle with
    // two panels is listed twice).
    std::vector<Ref<VehicleController>> veiculos;
    std::vector<ObjectRef> paineis;
    // Optional: the panel shown while the player walks (no vehicle in use).
    ObjectRef ape;

    // The vehicle whose controls show (nothing on foot).
    VehicleController* emUso() const;

    static void describe(ComponentType<ControlesDoVeiculo>& type);

protected:
    void onStart() override;
    void onLateFrame() override;
};

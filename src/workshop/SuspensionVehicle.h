// A simple suspension control: a slider sets the suspension length of the car's wheels directly.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/physics/WheelCollider.h"
#include "platform/ui/Slider.h"

#include <vector>

class SuspensionVehicle : public Component {
public:
    // Scene-configured.
    std::vector<Ref<WheelCollider>> wheelSuspension;
    Ref<Slider> suspensionValue;

    static void describe(ComponentType<SuspensionVehicle>& type);

protected:
    void onFrame() override;

private:
    void SuspensionController();
};

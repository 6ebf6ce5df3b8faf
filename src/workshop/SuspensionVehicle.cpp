// The slider-driven suspension length.
#include "workshop/SuspensionVehicle.h"

void SuspensionVehicle::onFrame() { SuspensionController(); }

void SuspensionVehicle::SuspensionController() {
    // Unlike the ride height, the slider's own range is the only limit.
    const float length = suspensionValue->value();
    for (const Ref<WheelCollider>& wheel : wheelSuspension) wheel->suspensionDistance = length;
}

void SuspensionVehicle::describe(ComponentType<SuspensionVehicle>& type) {
    type.field("wheelSuspension", &SuspensionVehicle::wheelSuspension);
    type.field("suspensionValue", &SuspensionVehicle::suspensionValue);
}

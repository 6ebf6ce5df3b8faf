// The ride-height slider and the wheels it lengthens.
#include "workshop/SuspAr.h"

#include <algorithm>

void SuspAr::onStart() {
    ALTURA = 0;
    alturaInicial = rodas.front()->suspensionDistance;
    Alltura->setValue(ALTURA);
}

void SuspAr::onFrame() {
    // The value is read before the range is applied, so a new range shows one frame later.
    ALTURA = Alltura->value();
    Alltura->setRange(min, max);
    const float length = std::clamp(alturaInicial + ALTURA, 0.0f, LongestSuspension);
    for (const Ref<WheelCollider>& wheel : rodas) wheel->suspensionDistance = length;
}

void SuspAr::describe(ComponentType<SuspAr>& type) {
    type.field("rodas", &SuspAr::rodas).atLeast(1);
    type.field("Alltura", &SuspAr::Alltura);
    type.field("max", &SuspAr::max);
    type.field("min", &SuspAr::min);
}

// The tow menu with three fixed places (start, job, fuel) given as coordinates: tows the
// object carrying it there and charges each place's fee, whatever the money.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"

class guincho : public Component {
public:
    // Scene-configured; rotations are Euler angles in degrees.
    Vec3 posiinicial{0, 0, 0};
    Vec3 rotacaoinicial{0, 0, 0};
    float valorguincho = 0;
    Vec3 posiiniciale{0, 0, 0};
    Vec3 rotacaoiniciale{0, 0, 0};
    float valorguinchoe = 0;
    Vec3 posiinicialg{0, 0, 0};
    Vec3 rotacaoinicialg{0, 0, 0};
    float valorguinchog = 0;

    void Setguinchar();
    void Setemprego();
    void Setgasolina();

    static void describe(ComponentType<guincho>& type);
};

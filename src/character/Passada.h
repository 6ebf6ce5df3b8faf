// The walk of a figure made of parts: as the object it sits on moves over the ground, its arms
// and legs swing about their shoulders and hips (a leg with the opposite arm), one full stride
// per `passo` metres; standing still, they ease back to hanging straight.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"

class Passada : public Component {
public:
    // Scene-configured: the limbs, each turned about its own local x axis (any may be missing).
    ObjectRef bracoEsquerdo;
    ObjectRef bracoDireito;
    ObjectRef pernaEsquerda;
    ObjectRef pernaDireita;
    float amplitude = 28;  // degrees each way at full stride
    float passo = 1.4f;    // metres over the ground per full stride (left and right)

    // The stride's phase (radians) and how far the limbs swing now, 0 to 1.
    float fase = 0;
    float balanco = 0;

    static void describe(ComponentType<Passada>& type);

protected:
    void onStart() override;
    void onLateFrame() override;

private:
    Vec3 last_{};
};

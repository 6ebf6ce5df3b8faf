// A window glass that slides along its local z axis with its slider, between the lowest and
// highest levels; its x and y are those of a reference object at start.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/ui/Slider.h"

class abrirvidro : public Component {
public:
    // Scene-configured.
    ObjectRef vidroposicao;
    // The local position given to the glass every frame.
    Vec3 vidro{0, 0, 0};
    // Scene-configured.
    bool aberto = false;  // not read
    Ref<Slider> controle;
    float nivelmax = 0;
    float nivelmin = 0;

    static void describe(ComponentType<abrirvidro>& type);

protected:
    void onStart() override;
    void onFrame() override;
};

// A lens flare that flashes for one frame at a fixed interval.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/render/LensFlare.h"

class piscas : public Component {
public:
    // Scene-configured.
    Ref<LensFlare> pisca;
    bool condicao = false;  // a flash is due on the next frame
    float cronometro = 0;   // seconds since the last flash was scheduled
    float tempoparapiscar = 0;
    float intensidade = 0;

    static void describe(ComponentType<piscas>& type);

protected:
    void onFrame() override;
};

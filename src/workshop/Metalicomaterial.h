// Metallic control for one material: a slider sets its metallic value every frame, so every
// object that shares the material changes with it.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/render/Material.h"
#include "platform/ui/Slider.h"

class Metalicomaterial : public Component {
public:
    // Scene-configured.
    MaterialRef Materialdometalico;
    Ref<Slider> slidermetalico;

    static void describe(ComponentType<Metalicomaterial>& type);

protected:
    void onFrame() override;
};

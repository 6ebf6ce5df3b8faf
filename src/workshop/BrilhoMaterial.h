// Shine control for the object it sits on: a slider shows and sets the metallic value of
// the object's own copy of its material, so other objects keep theirs.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/render/Material.h"
#include "platform/ui/Slider.h"

class BrilhoMaterial : public Component {
public:
    // Replaced every frame by the own material of the mesh renderer on this object.
    MaterialRef material;
    // The last metallic value read or set.
    float valuemetalico = 0;
    // Scene-configured.
    Ref<Slider> slidermetalico;

    // Bound to the slider; the value always comes from the slider, not the argument.
    void SetValuemetalico(float ignored);

    static void describe(ComponentType<BrilhoMaterial>& type);

protected:
    void onStart() override;
    void onFrame() override;

private:
    // The renderer's own material, or nothing when this object has no renderer with one.
    MaterialRef ownMaterial() const;
};

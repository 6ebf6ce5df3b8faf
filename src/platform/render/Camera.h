// A camera: draws the layers it is given, from its object. It is in use while its object is
// active and the component is on; of several in use, the one with the highest depth shows.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/physics/Layers.h"

#include <vector>

class Camera : public Component {
public:
    // Scene-configured.
    float fieldOfView = 60;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000;
    float depth = 0;
    // The layers drawn (0 to 31); none given draws every layer.
    std::vector<int> layers;

    LayerMask cullingMask() const;
    bool draws(int layer) const { return layer >= 0 && layer < 32 && (cullingMask() & (1u << layer)) != 0; }
    // The camera in use with the highest depth (the first of equals), or null. The cameras in
    // use are listed as they are switched on and off, so this looks at those alone.
    static Camera* current(const Engine& engine);

    static void describe(ComponentType<Camera>& type);

protected:
    void onEnable() override;
    void onDisable() override;
};

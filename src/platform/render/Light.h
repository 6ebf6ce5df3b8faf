// A light: a point, spot or directional lamp with a colour, an intensity and a range. It
// lights the scene while its object is active and the component is on (headlights are
// switched by showing and hiding their object). One that is `atNight` lights only from dusk
// to dawn (street lamps, the traffic's headlights).
#pragma once
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"

#include <string>

class Light : public Component {
public:
    // Scene-configured.
    std::string type = "Point";  // "Point", "Spot" or "Directional"
    Color color{1, 1, 1, 1};
    float intensity = 1;
    float range = 10;
    float spotAngle = 30;  // degrees, the full cone of a spot light
    bool atNight = false;

    bool lit() const { return isActiveAndEnabled() && intensity > 0; }

    static void describe(ComponentType<Light>& type);
};

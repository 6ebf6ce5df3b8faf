// A lens flare: the glow of a lamp (an indicator, a brake light), drawn at its object with a
// brightness; 0 is dark.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"

class LensFlare : public Component {
public:
    // Scene-configured.
    float brightness = 1;
    Color color{1, 1, 1, 1};

    static void describe(ComponentType<LensFlare>& type);
};

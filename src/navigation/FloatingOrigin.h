// Keeps the world near the coordinate origin: when its object drifts farther than `threshold`
// from the origin in the horizontal plane, shifts a set of objects back by that offset.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"

#include <vector>

class FloatingOrigin : public Component {
public:
    // Scene-configured.
    std::vector<ObjectRef> objects;
    float threshold = 5;

    static void describe(ComponentType<FloatingOrigin>& type);

protected:
    void onPhysicsStep() override;
};

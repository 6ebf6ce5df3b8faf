// One signal of a junction: its barrier collider (enabled while red, where the traffic's
// sensor rays meet it) and its green and red lamps.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/physics/BoxCollider.h"

class TrafficLight : public Component {
public:
    enum class States { green = 0, red = 1 };

    // Scene-configured.
    Ref<BoxCollider> collider;
    ObjectRef green;
    ObjectRef red;

    // Switches to green (0) or red (1); any other value leaves the signal as it is.
    void UpdateState(int nextState);
    bool isGreen() const { return state_ == int(States::green); }

    static void describe(ComponentType<TrafficLight>& type);

private:
    int state_ = -1;
};

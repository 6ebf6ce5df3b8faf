// Switching a signal.
#include "traffic/TrafficLight.h"

#include "platform/core/SceneObject.h"

// Sets both lamps and the barrier to match the requested state, skipping whichever is unset, then
// records the state for isGreen.
void TrafficLight::UpdateState(int nextState) {
    SceneObject* greenLamp = green.get();
    SceneObject* redLamp = red.get();
    if (nextState == int(States::green)) {
        if (greenLamp) greenLamp->setActive(true);
        if (redLamp) redLamp->setActive(false);
        if (collider) collider->setEnabled(false);
    } else if (nextState == int(States::red)) {
        if (greenLamp) greenLamp->setActive(false);
        if (redLamp) redLamp->setActive(true);
        if (collider) collider->setEnabled(true);
    } else {
        // Returning here keeps state_ in line with the lamps; before the first valid call it is
        // -1, so isGreen is false.
        return;
    }
    state_ = nextState;
}

void TrafficLight::describe(ComponentType<TrafficLight>& type) {
    type.field("collider", &TrafficLight::collider);
    type.field("green", &TrafficLight::green);
    type.field("red", &TrafficLight::red);
    type.operation("UpdateState", &TrafficLight::UpdateState);
}

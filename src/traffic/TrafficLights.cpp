// The junction's phase cycle.
#include "traffic/TrafficLights.h"

void TrafficLights::onStart() { startSequence(ChargeStatus()); }

void TrafficLights::Open(int index) {
    for (size_t i = 0; i < trafficLights.size(); ++i)
        if (TrafficLight* light = trafficLights[i].get())
            light->UpdateState(int(i) == index ? int(TrafficLight::States::green) : int(TrafficLight::States::red));
}

Sequence TrafficLights::ChargeStatus() {
    for (;;) {
        Open(currentTrafficGreen);
        co_await wait(ClosedSeconds);
        canPay = true;
        // A phase of 2 s or less waits no more: the window is open until the next frame.
        co_await wait(time - ClosedSeconds);
        canPay = false;
        const int last = int(trafficLights.size()) - 1;
        currentTrafficGreen = currentTrafficGreen >= last ? 0 : currentTrafficGreen + 1;
    }
}

void TrafficLights::describe(ComponentType<TrafficLights>& type) {
    type.field("trafficLights", &TrafficLights::trafficLights);
    type.field("time", &TrafficLights::time);
    type.field("canPay", &TrafficLights::canPay).setOptional();
}

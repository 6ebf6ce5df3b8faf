// A junction: green for one signal at a time, in order and in a loop, each for `time`
// seconds, and the fine window that opens 2 seconds into each phase.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "traffic/TrafficLight.h"

#include <vector>

class TrafficLights : public Component {
public:
    // Scene-configured.
    std::vector<Ref<TrafficLight>> trafficLights;
    float time = 0;
    bool canPay = false;

    // Each phase keeps the fine window closed for this long.
    static constexpr float ClosedSeconds = 2;

    int greenIndex() const { return currentTrafficGreen; }

    static void describe(ComponentType<TrafficLights>& type);

protected:
    void onStart() override;

private:
    void Open(int index);
    Sequence ChargeStatus();

    int currentTrafficGreen = 0;
};

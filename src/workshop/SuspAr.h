// Adjustable ride height: a slider offsets the suspension length of the car's wheels from
// the length the first wheel had at start, kept within 0 to 10.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/physics/WheelCollider.h"
#include "platform/ui/Slider.h"

#include <vector>

class SuspAr : public Component {
public:
    // Scene-configured.
    std::vector<Ref<WheelCollider>> rodas;
    Ref<Slider> Alltura;
    float max = 0;
    float min = 0;

    // The longest suspension the ride height reaches; the shortest is 0.
    static constexpr float LongestSuspension = 10;

    static void describe(ComponentType<SuspAr>& type);

protected:
    void onStart() override;
    void onFrame() override;

private:
    // The height offset read from the slider.
    float ALTURA = 0;
    // The suspension length of the first wheel at start.
    float alturaInicial = 0;
};

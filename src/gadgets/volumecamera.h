// The master-volume slider: its value is the listener's volume, the loudness of everything
// the game plays. Every start of a scene with it sets the slider back to half.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/ui/Slider.h"

class volumecamera : public Component {
public:
    // Scene-configured.
    Ref<Slider> slidervolumec1;

    static void describe(ComponentType<volumecamera>& type);

protected:
    void onStart() override;
    void onFrame() override;
};

// A slider: a value kept within its minimum and maximum. Moving it calls its scene bindings
// with the new value (unless a binding gives its own argument) and the code listeners.
#pragma once
#include "platform/core/Binding.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"

#include <functional>
#include <vector>

class Slider : public Component {
public:
    // Scene-configured.
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    std::vector<Binding> onValueChanged;

    float value() const { return value_; }
    // Clamps to the range (rounding when wholeNumbers) and notifies when the value changed.
    void setValue(float v);
    void setValueWithoutNotify(float v);
    void setRange(float lo, float hi);
    // What a player's drag does: nothing when the slider is hidden or switched off.
    bool slide(float v);

    void addListener(Component& owner, std::function<void(float)> fn);
    void removeAllListeners() { listeners_.clear(); }

    static void describe(ComponentType<Slider>& type);

private:
    float clampValue(float v) const;
    float initialValue_ = 0;
    float value_ = 0;
    bool valueSet_ = false;
    struct Listener {
        ComponentRef owner;
        std::function<void(float)> fn;
    };
    std::vector<Listener> listeners_;

public:
    void onCreate() override;
};

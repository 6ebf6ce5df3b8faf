// Slider values and change notifications.
#include "platform/ui/Slider.h"

#include "platform/core/Compat.h"
#include "platform/core/Engine.h"
#include "platform/ui/UiEvents.h"

#include <charconv>

#include <algorithm>
#include <cmath>

// Keeps a number within a range and reports its changes. Values pass through the clamp, then
// `setValue` compares the result with the current one and, on a difference, runs the scene
// bindings before the code listeners. A player's drag takes the same path and is also told to
// `UiEvents`.
float Slider::clampValue(float v) const {
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    // NaN would pass through the clamp and, being unequal to itself, count as a change on every
    // call.
    if (std::isnan(v)) v = lo;
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

void Slider::onCreate() {
    // A value set before creation wins over the scene's.
    if (!valueSet_) value_ = clampValue(initialValue_);
}

void Slider::setValueWithoutNotify(float v) {
    valueSet_ = true;
    value_ = clampValue(v);
}

void Slider::setValue(float v) {
    const float nv = clampValue(v);
    valueSet_ = true;
    if (nv == value_) return;
    value_ = nv;
    invokeBindings(onValueChanged, value_);
    // Iterates over a copy, so a listener may add or clear listeners during the calls.
    const std::vector<Listener> calls = listeners_;
    for (const Listener& l : calls)
        if (Component* owner = l.owner.get()) engine().guarded(owner, "slider listener", [&] { l.fn(value_); });
}

void Slider::setRange(float lo, float hi) {
    minValue = lo;
    maxValue = hi;
    // Setting the current value again pulls it into the new range: 0.8 under a new maximum of 0.5
    // becomes 0.5, and listeners hear of it.
    setValue(value_);
}

bool Slider::slide(float v) {
    if (!isActiveAndEnabled()) return false;
    setValue(v);
    // The shortest text that reads back as the same float, with a decimal point.
    char text[32];
    const auto end = compat::toChars(text, text + sizeof text, value()).ptr;
    UiEvents::tell(UiEvents::Kind::Slide, object(), std::string(text, end));
    return true;
}

void Slider::addListener(Component& owner, std::function<void(float)> fn) { listeners_.push_back({ComponentRef(&owner), std::move(fn)}); }

void Slider::describe(ComponentType<Slider>& type) {
    type.field("minValue", &Slider::minValue).setOptional();
    type.field("maxValue", &Slider::maxValue).setOptional();
    type.field("value", &Slider::initialValue_).setOptional();
    type.field("wholeNumbers", &Slider::wholeNumbers).setOptional();
    type.field("onValueChanged", &Slider::onValueChanged).setOptional();
}

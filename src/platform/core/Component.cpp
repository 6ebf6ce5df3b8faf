// Component services: engine access, enabling, timed sequences and delayed calls.
#include "platform/core/Component.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"

#include <algorithm>

// Passes a component's requests on to its engine: time, random numbers, store and input directly,
// sequences and delayed calls through the scheduler with this component as their owner. These
// calls use the engine pointer unchecked, so they need an attached component. Setting or reading
// the enabled state works before that.
ObjectRef Component::objectRef() const { return object_->ref(); }

// Without a registered type there is no record of overrides, so the answer is yes and no hook is
// missed.
bool Component::usesHook(Hook hook) const { return !type_ || (type_->hooks() & hook) != 0; }

std::string Component::kindName() const { return type_ ? type_->kind() : demangledKindName(typeid(*this)); }

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // Before attachment only the flag changes. Setting the value it already has returns earlier,
    // so the engine hears of real changes only.
    if (engine_) engine_->enabledChanged(*this);
}

bool Component::isActiveAndEnabled() const { return enabled_ && object_ && object_->activeInHierarchy() && !destroyed_; }

const Time& Component::time() const { return engine_->time(); }
float Component::deltaTime() const { return engine_->time().deltaTime; }
Random& Component::random() const { return engine_->random(); }
ProgressStore& Component::store() const { return engine_->store(); }
Input& Component::input() const { return engine_->input(); }

void Component::startSequence(Sequence sequence) { engine_->scheduler().start(*this, std::move(sequence)); }

void Component::stopAllSequences() { engine_->scheduler().stopAll(*this); }

// The interval of -1 sets a single call apart from a repeating one, whose interval is never
// negative.
void Component::invoke(std::string_view operation, float delay) { engine_->scheduler().invoke(*this, operation, delay, -1); }

void Component::invokeRepeating(std::string_view operation, float firstDelay, float interval) {
    // A negative interval is raised to 0, so -0.5 still repeats instead of looking like a single
    // call.
    engine_->scheduler().invoke(*this, operation, firstDelay, std::max(0.0f, interval));
}

void Component::cancelInvoke(std::string_view operation) { engine_->scheduler().cancel(*this, operation); }

void Component::cancelAllInvokes() { engine_->scheduler().cancelAll(*this); }

bool Component::isInvoking(std::string_view operation) const { return engine_->scheduler().isInvoking(*this, operation); }

// Component services: engine access, enabling, timed sequences and delayed calls.
#include "platform/core/Component.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"

ObjectRef Component::objectRef() const { return object_->ref(); }

std::string Component::kindName() const { return type_ ? type_->kind() : demangledKindName(typeid(*this)); }

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (engine_) {
        if (on && object_->activeInHierarchy() && !created_ && !object_->isTemplate()) engine_->createIfNeeded(*object_);
        engine_->componentLiveness(*this);
    }
}

bool Component::isActiveAndEnabled() const { return enabled_ && object_ && object_->activeInHierarchy() && !destroyed_; }

const Time& Component::time() const { return engine_->time(); }
float Component::deltaTime() const { return engine_->time().deltaTime; }
Random& Component::random() const { return engine_->random(); }
ProgressStore& Component::store() const { return engine_->store(); }
Input& Component::input() const { return engine_->input(); }

void Component::startSequence(Sequence sequence) { engine_->startSequence(*this, std::move(sequence)); }

void Component::stopAllSequences() {
    for (auto& s : engine_->sequences_)
        if (s.handle && s.owner.get() == this) engine_->endSequence(s);
}

void Component::invoke(std::string_view operation, float delay) {
    engine_->delayedCalls_.push_back({engine_->refOf(*this), std::string(operation), engine_->time().time + std::max(0.0f, delay), -1,
                                      engine_->nextCallId_++});
}

void Component::invokeRepeating(std::string_view operation, float firstDelay, float interval) {
    engine_->delayedCalls_.push_back({engine_->refOf(*this), std::string(operation),
                                      engine_->time().time + std::max(0.0f, firstDelay), std::max(0.0f, interval),
                                      engine_->nextCallId_++});
}

void Component::cancelInvoke(std::string_view operation) {
    std::erase_if(engine_->delayedCalls_, [&](const Engine::DelayedCall& d) { return d.owner.get() == this && d.operation == operation; });
}

void Component::cancelAllInvokes() {
    std::erase_if(engine_->delayedCalls_, [&](const Engine::DelayedCall& d) { return d.owner.get() == this; });
}

bool Component::isInvoking(std::string_view operation) const {
    for (const auto& d : engine_->delayedCalls_)
        if (d.owner.get() == this && d.operation == operation) return true;
    return false;
}

// Running timed sequences and making delayed calls.
#include "platform/core/Scheduler.h"

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Log.h"

#include <algorithm>

Scheduler::~Scheduler() { clear(); }

void Scheduler::clear() {
    for (RunningSequence& s : sequences_)
        if (s.handle) s.handle.destroy();
    sequences_.clear();
    calls_.clear();
}

// ---- timed sequences -------------------------------------------------------------------

void WaitSeconds::await_suspend(Sequence::Handle h) const noexcept {
    auto& p = h.promise();
    p.resumeFrame = 0;
    p.resumeAt = p.engine->time().time + seconds;
}

void WaitNextFrame::await_suspend(Sequence::Handle h) const noexcept {
    auto& p = h.promise();
    p.resumeFrame = p.engine->time().frameCount + 1;
}

void Scheduler::start(Component& owner, Sequence sequence) {
    Sequence::Handle h = sequence.release();
    if (!h) return;
    if (!owner.object().activeInHierarchy() || owner.isDestroyed()) {
        // A sequence cannot start on an inactive object.
        h.destroy();
        logWarning(owner.object().path() + ": " + owner.kindName() + ": a timed sequence was not started because the object is inactive");
        return;
    }
    h.promise().engine = &engine_;
    sequences_.push_back({ComponentRef(&owner), h});
    resume(sequences_.size() - 1);
}

void Scheduler::resume(size_t index) {
    Sequence::Handle h = sequences_[index].handle;
    Component* owner = sequences_[index].owner.get();
    running_.push_back(h);
    engine_.run(owner, "timed sequence", [&] { h.resume(); });
    running_.pop_back();
    if (index >= sequences_.size() || sequences_[index].handle != h) {
        const auto it = std::find_if(sequences_.begin(), sequences_.end(), [&](const RunningSequence& s) { return s.handle == h; });
        if (it == sequences_.end()) {
            h.destroy();  // ended from inside; now that it is suspended its frame can go
            return;
        }
        index = size_t(it - sequences_.begin());
    }
    if (h.promise().error) {
        try {
            std::rethrow_exception(h.promise().error);
        } catch (const std::exception& e) {
            engine_.reportFailure(owner, "timed sequence", e.what());
        }
        h.promise().error = nullptr;
        h.destroy();
        sequences_[index].handle = {};
        ended_ = true;
    } else if (h.done()) {
        h.destroy();
        sequences_[index].handle = {};
        ended_ = true;
    }
}

void Scheduler::resumeDue() {
    const Time& t = engine_.time();
    const size_t n = sequences_.size();
    for (size_t i = 0; i < n && i < sequences_.size(); ++i) {
        RunningSequence& s = sequences_[i];
        if (!s.handle) continue;
        const auto& p = s.handle.promise();
        const bool due = p.resumeFrame ? t.frameCount >= p.resumeFrame : timeReached(t.time, p.resumeAt);
        if (due) resume(i);
    }
    compact();
}

void Scheduler::stopAll(const Component& owner) {
    for (RunningSequence& s : sequences_)
        if (s.handle && s.owner.get() == &owner) end(s);
}

void Scheduler::endAllOf(const SceneObject& object) {
    for (RunningSequence& s : sequences_) {
        if (!s.handle) continue;
        Component* c = s.owner.get();
        if (!c || &c->object() == &object) end(s);
    }
}

void Scheduler::end(RunningSequence& s) {
    // A sequence that ends itself (deactivating its own object) is still running: destroying
    // its frame now would pull it from under its own feet, so resume does it.
    if (std::find(running_.begin(), running_.end(), s.handle) == running_.end()) s.handle.destroy();
    s.handle = {};
    ended_ = true;
}

void Scheduler::compact() {
    // Entries go only between resumes: resume finds its sequence again by handle.
    if (!ended_ || !running_.empty()) return;
    ended_ = false;
    std::erase_if(sequences_, [](const RunningSequence& s) { return !s.handle; });
}

// ---- delayed calls ---------------------------------------------------------------------

void Scheduler::invoke(Component& owner, std::string_view operation, float delay, float interval) {
    calls_.push_back({ComponentRef(&owner), std::string(operation), engine_.time().time + std::max(0.0f, delay),
                      interval < 0 ? -1.0f : interval, nextCallId_++});
}

void Scheduler::cancel(const Component& owner, std::string_view operation) {
    std::erase_if(calls_, [&](const DelayedCall& d) { return d.owner.get() == &owner && d.operation == operation; });
}

void Scheduler::cancelAll(const Component& owner) {
    std::erase_if(calls_, [&](const DelayedCall& d) { return d.owner.get() == &owner; });
}

bool Scheduler::isInvoking(const Component& owner, std::string_view operation) const {
    for (const DelayedCall& d : calls_)
        if (d.owner.get() == &owner && d.operation == operation) return true;
    return false;
}

void Scheduler::dropOrphans() {
    std::erase_if(calls_, [](const DelayedCall& d) { return d.owner.get() == nullptr; });
}

void Scheduler::callDue() {
    const double now = engine_.time().time;
    // Calls scheduled by the calls below wait for a later pass.
    dueIds_.clear();
    for (const DelayedCall& d : calls_)
        if (timeReached(now, d.due)) dueIds_.push_back(d.id);
    for (size_t k = 0; k < dueIds_.size(); ++k) {
        const uint64_t id = dueIds_[k];
        auto it = std::find_if(calls_.begin(), calls_.end(), [&](const DelayedCall& d) { return d.id == id; });
        if (it == calls_.end()) continue;  // cancelled meanwhile
        Component* c = it->owner.get();
        if (!c) {
            calls_.erase(it);
            continue;
        }
        // The call may cancel or schedule calls, so its name is kept apart (in a buffer that
        // keeps its room from frame to frame; calls never nest).
        operation_ = it->operation;
        if (it->interval < 0) {
            calls_.erase(it);
        } else {
            it->due += std::max(it->interval, 1e-4f);
            if (it->due <= now) it->due = now + std::max(it->interval, 1e-4f);
        }
        engine_.callOperation(*c, operation_);
    }
}

// The scheduler: owns every running timed sequence and every delayed call, resumes and calls
// them when they are due, and ends them with their owner. Components reach it through their
// own `startSequence`, `invoke` ... ; the engine runs it between the frame and late-frame hooks.
#pragma once
#include "platform/core/Handles.h"
#include "platform/core/Sequence.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class Component;
class Engine;
class SceneObject;

class Scheduler {
public:
    explicit Scheduler(Engine& engine) : engine_(engine) {}
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Timed sequences. A sequence starts at once and runs to its first wait; one that cannot
    // start (its object inactive) is dropped with a warning.
    void start(Component& owner, Sequence sequence);
    void stopAll(const Component& owner);
    // Ends the sequences of every component of `object` (it became inactive or went).
    void endAllOf(const SceneObject& object);
    // Resumes the sequences that are due now, in the order they started.
    void resumeDue();

    // Delayed calls of `owner`'s registered operations; interval < 0 calls once.
    void invoke(Component& owner, std::string_view operation, float delay, float interval);
    void cancel(const Component& owner, std::string_view operation);
    void cancelAll(const Component& owner);
    bool isInvoking(const Component& owner, std::string_view operation) const;
    // Makes the calls that are due now; calls they schedule wait for a later frame.
    void callDue();
    // Drops the calls of components that have gone (their handles read empty).
    void dropOrphans();

    // Forgets the entries of ended sequences; cheap when none ended.
    void compact();
    // Ends everything (the engine is going).
    void clear();

    size_t sequenceCount() const { return sequences_.size(); }
    size_t callCount() const { return calls_.size(); }

private:
    struct RunningSequence {
        ComponentRef owner;
        Sequence::Handle handle;
    };
    struct DelayedCall {
        ComponentRef owner;
        std::string operation;
        double due = 0;
        float interval = -1;  // < 0: once
        uint64_t id = 0;
    };

    void end(RunningSequence& s);
    void resume(size_t index);

    Engine& engine_;
    std::vector<RunningSequence> sequences_;
    // Sequences running right now (one may start another); each is destroyed only once it suspends.
    std::vector<Sequence::Handle> running_;
    std::vector<DelayedCall> calls_;
    uint64_t nextCallId_ = 1;
    bool ended_ = false;  // some entry of sequences_ has ended
    // Reused by callDue so that a frame allocates nothing.
    std::vector<uint64_t> dueIds_;
    std::string operation_;
};

// Timed sequences: C++20 coroutines owned by a component. Inside one, `co_await wait(s)`
// resumes once s seconds of game time have passed and `co_await nextFrame()` resumes in the
// next frame. The engine resumes them between the frame and late-frame hooks, and ends them
// (destroying the coroutine) when their object is deactivated or destroyed.
#pragma once
#include "platform/core/Compat.h"

#include <cstdint>
#include <exception>
#include <utility>

class Engine;

class Sequence {
public:
    struct promise_type {
        Engine* engine = nullptr;
        double resumeAt = 0;
        uint64_t resumeFrame = 0;
        std::exception_ptr error;

        Sequence get_return_object() { return Sequence{coro::coroutine_handle<promise_type>::from_promise(*this)}; }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : h_(h) {}
    Sequence(Sequence&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            reset();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() { reset(); }

    Handle release() { return std::exchange(h_, {}); }

private:
    void reset() {
        if (h_) h_.destroy();
        h_ = {};
    }
    Handle h_;
};

// Awaitables; components reach them as Component::wait and Component::nextFrame.
struct WaitSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

struct WaitNextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

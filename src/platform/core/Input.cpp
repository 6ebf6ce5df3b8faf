// Keyboard state for the frame loop.
#include "platform/core/Input.h"

#include <algorithm>

// Presses and pointer turns gather in queues until beginFrame makes them current, so a press reads
// as down from one input step to the next. Held keys and the stick skip the queue and change at
// once.
bool Input::keyDown(std::string_view key) const { return std::find(down_.begin(), down_.end(), key) != down_.end(); }

bool Input::keyHeld(std::string_view key) const { return std::find(held_.begin(), held_.end(), key) != held_.end(); }

void Input::pressKey(std::string_view key) { queued_.emplace_back(key); }

void Input::setHeld(std::string_view key, bool held) {
    auto it = std::find(held_.begin(), held_.end(), key);
    if (held && it == held_.end()) held_.emplace_back(key);
    if (!held && it != held_.end()) held_.erase(it);
}

void Input::addLook(float yawDegrees, float pitchDegrees) {
    queuedLook_.yaw += yawDegrees;
    queuedLook_.pitch += pitchDegrees;
}

void Input::setLookStick(float x, float y) { stick_ = {x, y}; }

void Input::beginFrame() {
    // The swap leaves the previous frame's presses in queued_, so the clear must come after it.
    down_.swap(queued_);
    queued_.clear();
    look_ = queuedLook_;
    queuedLook_ = {};
}

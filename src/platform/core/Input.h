// Keyboard input: which keys went down this frame. The window or a scenario script queues
// presses; the frame loop makes them current at its input step.
#pragma once
#include <string>
#include <string_view>
#include <vector>

class Input {
public:
    // Did this key (a lower-case name such as "e", "t", "space", "left") go down this frame?
    bool keyDown(std::string_view key) const;
    // Is the key held (for driving controls)?
    bool keyHeld(std::string_view key) const;

    // Queues a press for the next input step.
    void pressKey(std::string_view key);
    void setHeld(std::string_view key, bool held);

    // What the next input step will see: the keys held, and the presses queued for it.
    const std::vector<std::string>& held() const { return held_; }
    const std::vector<std::string>& queued() const { return queued_; }

    // Looking around with the camera: degrees the pointer turned the view since the last input
    // step (right and up positive), and the stick held to turn it (each axis -1 to 1).
    struct Look {
        float yaw = 0;
        float pitch = 0;
    };
    void addLook(float yawDegrees, float pitchDegrees);
    void setLookStick(float x, float y);
    Look look() const { return look_; }
    Look lookStick() const { return stick_; }

    // A stick bound to steering, as far as it is pushed: -1 (left) to 1 (right), 0 at rest or
    // with none. The keys it presses as well are held too; a vehicle steers by the stick directly.
    void setSteerStick(float share) { steerStick_ = share; }
    float steerStick() const { return steerStick_; }

    // The frame loop's input step.
    void beginFrame();

private:
    std::vector<std::string> queued_;
    std::vector<std::string> down_;
    std::vector<std::string> held_;
    Look queuedLook_, look_, stick_;
    float steerStick_ = 0;
};

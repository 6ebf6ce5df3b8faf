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

    // The frame loop's input step.
    void beginFrame();

private:
    std::vector<std::string> queued_;
    std::vector<std::string> down_;
    std::vector<std::string> held_;
};

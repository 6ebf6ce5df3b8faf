// Whether the machine has a network, fresh on every call at the cost of one non-blocking read:
// the interfaces are asked again only after the kernel has said that a link or an address
// changed, so the connectivity gate can ask every frame and still react on the next one.
#pragma once
#include <functional>

class NetworkWatch {
public:
    using Probe = std::function<bool()>;

    // Watches the kernel's link and address notices, and asks `probe` when one arrives.
    explicit NetworkWatch(Probe probe);
    // Asks `probe` whenever something is readable on `notices` (a descriptor the watch then
    // owns and closes). Without a descriptor (-1) the probe is asked on every call.
    NetworkWatch(Probe probe, int notices);
    ~NetworkWatch();

    NetworkWatch(const NetworkWatch&) = delete;
    NetworkWatch& operator=(const NetworkWatch&) = delete;

    bool reachable();
    // Whether the kernel's notices are watched (otherwise every call asks the probe).
    bool watching() const { return notices_ >= 0; }

private:
    // Reads every notice waiting; true when any was there, or some may have been lost.
    bool drainNotices();

    Probe probe_;
    int notices_ = -1;
    bool known_ = false;
    bool answer_ = false;
};

// The network watch: a netlink socket subscribed to link and address changes.
#include "platform/services/NetworkWatch.h"

#include <cerrno>
#include <utility>

#include <unistd.h>

#ifdef __linux__
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <sys/socket.h>
#endif

namespace {

// A non-blocking socket that receives a message whenever an interface goes up or down or gains
// or loses an address; -1 where the system offers none.
int openNoticeSocket() {
#ifdef __linux__
    const int fd = ::socket(AF_NETLINK, SOCK_RAW | SOCK_NONBLOCK | SOCK_CLOEXEC, NETLINK_ROUTE);
    if (fd < 0) return -1;
    sockaddr_nl address{};
    address.nl_family = AF_NETLINK;
    address.nl_groups = RTMGRP_LINK | RTMGRP_IPV4_IFADDR | RTMGRP_IPV6_IFADDR;
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
#else
    return -1;
#endif
}

}  // namespace

NetworkWatch::NetworkWatch(Probe probe) : NetworkWatch(std::move(probe), openNoticeSocket()) {}

NetworkWatch::NetworkWatch(Probe probe, int notices) : probe_(std::move(probe)), notices_(notices) {}

NetworkWatch::~NetworkWatch() {
    if (notices_ >= 0) ::close(notices_);
}

bool NetworkWatch::reachable() {
    // The notices are read before the probe, so a change that comes while the probe runs is
    // still waiting at the next call.
    if (drainNotices() || !known_) {
        answer_ = probe_();
        known_ = true;
    }
    return answer_;
}

bool NetworkWatch::drainNotices() {
    if (notices_ < 0) return true;
    char buffer[8192];
    bool any = false;
    for (;;) {
        const ssize_t n = ::read(notices_, buffer, sizeof buffer);
        if (n > 0) {
            any = true;
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return any;
        // The kernel dropped notices that did not fit: some change may be among them.
        if (n < 0 && errno == ENOBUFS) {
            any = true;
            continue;
        }
        // The source is gone or broken: from now on every call asks.
        ::close(notices_);
        notices_ = -1;
        return true;
    }
}

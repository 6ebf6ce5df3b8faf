// The network watch: the interfaces are asked again exactly when a change was reported, so the
// answer is current at the next question without asking them every time.
#include "platform/services/NetworkWatch.h"

#include "platform/services/Application.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

TEST(NetworkWatchTest, TheAnswerFollowsTheNoticesAtTheNextQuestion) {
    enum class Source { Pipe, Closed, None };
    struct Case {
        const char* behaviour;
        Source source;
        int notices;  // written after the network went down, before the second question
        bool secondAnswer;
        int probes;  // asked of the interfaces over both questions
    };
    const Case cases[] = {
        {"a notice makes the next question see the network gone", Source::Pipe, 1, false, 2},
        {"several notices at once cost one probe", Source::Pipe, 3, false, 2},
        {"without a notice the interfaces are not asked again", Source::Pipe, 0, true, 1},
        {"a notice source that closed makes every question ask", Source::Closed, 0, false, 2},
        {"with no notice source every question asks", Source::None, 0, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.behaviour);
        int fds[2] = {-1, -1};
        ASSERT_EQ(::pipe2(fds, O_NONBLOCK), 0);
        bool network = true;
        int probes = 0;
        NetworkWatch watch(
            [&] {
                ++probes;
                return network;
            },
            c.source == Source::None ? -1 : fds[0]);
        if (c.source == Source::None) ::close(fds[0]);
        EXPECT_TRUE(watch.reachable()) << "the first question asks";
        network = false;
        for (int i = 0; i < c.notices; ++i) ASSERT_EQ(::write(fds[1], "x", 1), 1);
        if (c.source == Source::Closed) ::close(fds[1]);
        EXPECT_EQ(watch.reachable(), c.secondAnswer);
        EXPECT_EQ(probes, c.probes);
        if (c.source != Source::Closed) ::close(fds[1]);
    }
}

// The machine's own watch: the kernel's link and address notices are there to subscribe to,
// and the answer agrees with a direct look at the interfaces.
TEST(NetworkWatchTest, TheMachinesWatchAgreesWithTheInterfaces) {
    NetworkWatch watch(systemNetworkReachable);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(watch.reachable(), systemNetworkReachable());
    // A system without route notices (some sandboxes) still answers, by asking every time.
    if (!watch.watching()) GTEST_SKIP() << "this system offers no link and address notices";
}

}  // namespace

// Opening web addresses: what is refused (and logged), and that a good address reaches the
// desktop opener as one argument with no shell in between.
#include "platform/services/Application.h"

#include "platform/services/WebAddress.h"
#include "platform/store/LogCapture.h"
#include "platform/store/TempFolder.h"
#include "support/EngineFixture.h"

#include <chrono>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <thread>

namespace {

// Runs the engine's Application against launchers the tests supply, so no real browser starts: one
// only counts its calls, one runs a script from a temporary folder, and one names a program that
// does not exist. Each test sets its launcher before it calls openAddress, then judges the outcome
// by the return value, the captured warnings or the remembered address. The last test leaves
// addresses aside and checks how a forced network answer gives way to the real one.
class ApplicationTest : public EngineFixture {
protected:
    Application& app() { return Application::of(*engine); }
};

TEST_F(ApplicationTest, AddressesThatAreNotPlainHttpOrHttpsOpenNothingAndSayWhy) {
    int launched = 0;
    app().setLauncher([&](const std::string&) -> std::optional<std::string> {
        ++launched;
        return std::nullopt;
    });
    const char* refused[] = {
        "javascript:alert(1)",
        "file:///etc/passwd",
        "https://example.org/;rm -rf ~",
        "https://example.org/$(touch /tmp/x)",
        "https://example.org/`id`",
        "https://example.org/a|b",
        "https://example.org/\nforged log line",
        "ftp://example.org/",
        "https://",
        "https:///path",
        "",
    };
    for (const char* a : refused) {
        SCOPED_TRACE(a);
        // A fresh capture for each address, made before the call, so the count of exactly one
        // warning belongs to this address alone.
        LogCapture log;
        EXPECT_FALSE(app().openAddress(a));
        const auto warnings = log.at(LogLevel::Warning);
        ASSERT_EQ(warnings.size(), 1u);
        // rfind with position 0 can match only at the start, so this is a prefix test.
        EXPECT_EQ(warnings[0].rfind("Link not opened: ", 0), 0u) << warnings[0];
        EXPECT_EQ(warnings[0].find('\n'), std::string::npos) << "the address cannot forge a log line";
    }
    // Checked after the loop, so one launch for any of the eleven addresses would show here.
    EXPECT_EQ(launched, 0);
    EXPECT_EQ(app().lastOpenedAddress(), "");

    // The accepted side of the rule: a query with &, an upper-case scheme, a user, a port,
    // parentheses and a fragment. Only the check is asked, so nothing is launched.
    for (const char* a : {"https://example.org/watch?v=1&t=2", "HTTP://example.org", "https://user@example.org:8080/a(b)#c"}) {
        EXPECT_FALSE(webAddressProblem(a).has_value()) << a;
    }
}

TEST_F(ApplicationTest, AGoodAddressReachesTheOpenerAsItsOneArgumentWithoutWaiting) {
    TempFolder dir;
    const auto opener = dir.path() / "opener";
    const auto seen = dir.path() / "seen";
    {
        // The inner block closes the stream before the script is run; Linux refuses to execute a
        // file that is still open for writing.
        std::ofstream s(opener);
        // The script writes its argument count and first argument to a .tmp file and then renames
        // it, so "seen" exists only once both lines are complete.
        s << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > \"" << seen.string() << ".tmp\"\nmv \"" << seen.string() << ".tmp\" \""
          << seen.string() << "\"\n";
    }
    ::chmod(opener.c_str(), 0755);
    app().setLauncher(Application::desktopOpener(opener.string()));
    const std::string address = "https://example.org/a?x=1&y=(2)";
    ASSERT_TRUE(app().openAddress(address));
    EXPECT_EQ(app().lastOpenedAddress(), address);
    // openAddress does not wait for the script, so the test polls: 500 rounds of 10 ms, about five
    // seconds at most.
    for (int i = 0; i < 500 && !std::filesystem::exists(seen); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(seen);
    std::string count, arg;
    std::getline(in, count);
    std::getline(in, arg);
    EXPECT_EQ(count, "1");
    EXPECT_EQ(arg, address);
    frames(1);  // reaps the opener
}

TEST_F(ApplicationTest, AnOpenerThatCannotStartIsReported) {
    app().setLauncher(Application::desktopOpener("/nonexistent/opener"));
    LogCapture log;
    EXPECT_FALSE(app().openAddress("https://example.org/"));
    ASSERT_EQ(log.at(LogLevel::Warning).size(), 1u);
    EXPECT_NE(log.at(LogLevel::Warning)[0].find("could not be started"), std::string::npos);
}

TEST_F(ApplicationTest, TheNetworkOverrideWinsOverTheMachine) {
    app().setNetworkOverride(false);
    EXPECT_FALSE(app().networkReachable());
    app().setNetworkOverride(true);
    EXPECT_TRUE(app().networkReachable());
    // An empty override hands the question back to the machine, whose answer varies, so it is
    // compared with a direct look.
    app().setNetworkOverride(std::nullopt);
    EXPECT_EQ(app().networkReachable(), systemNetworkReachable());
}

}  // namespace

// Crash reports: the game faulted on purpose at a chosen frame (VILAREJO_TEST_CRASH_AT_FRAME)
// leaves its bundle beside the save, whose replay reaches that frame with the same object
// places and store; the next start tells of it once, and no more than ten are kept.
#include "app/CrashReport.h"

#include "app/GameComponents.h"
#include "app/GameSession.h"
#include "app/HeadlessRun.h"
#include "app/Version.h"
#include "platform/core/NumberFormat.h"
#include "platform/core/Log.h"
#include "platform/services/Settings.h"
#include "platform/store/ProgressStore.h"
#include "support/ObjectPlaces.h"
#include "support/Process.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;
using ::testing::HasSubstr;

namespace {

std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeText(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

struct State {
    std::vector<std::string> places;
    std::vector<std::string> store;
    uint64_t frames = 0;
};

std::vector<std::string> storeLines(ProgressStore& st) {
    std::vector<std::string> out;
    for (const StoreEntry& e : st.entries())
        out.push_back(e.key + "=" + (e.type == StoreEntry::Type::Int ? std::to_string(e.intValue) : formatFloat(e.floatValue)));
    return out;
}

// Walking, a key pressed, turning, then walking on: the fault comes in the last run of keys.
constexpr const char* Played = "load cidade\nstore set crash_test int 7\nhold w 40\nkey e\nhold a 40\nhold d w 100\n";
constexpr uint64_t FaultFrame = 120;
// The same input up to the frame before the fault.
constexpr const char* UpToFault = "load cidade\nstore set crash_test int 7\nhold w 40\nkey e\nhold a 40\nhold d w 39\n";

class CrashReportTest : public ::testing::Test {
protected:
    CrashReportTest() : dir(fs::temp_directory_path() / ("vilarejo-crash-" + std::to_string(::getpid()))) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        resetAllClassState();
        Settings::global().reset();
        setDecimalSeparator('.');
        setConsoleLogLevel(LogLevel::Error);
    }
    ~CrashReportTest() override {
        unsetenv("VILAREJO_TEST_CRASH_AT_FRAME");
        resetAllClassState();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // The game itself, in a process of its own, on the test's save.
    ProcessResult game(const std::vector<std::string>& args) {
        std::vector<std::string> argv = {VILAREJO_EXE, "run", "--headless", "--save", (dir / "save" / "progress.sqlite").string()};
        argv.insert(argv.end(), args.begin(), args.end());
        return runProcess(argv);
    }

    State runInProcess(const fs::path& script, const std::string& save) {
        resetAllClassState();
        RunOptions r;
        r.headless = true;
        r.script = script.string();
        r.save = (dir / save).string();
        r.freshSave = true;
        State s;
        r.atEnd = [&](GameSession& g, std::ostream&) {
            s.places = objectPlaces(g.engine());
            s.store = storeLines(g.store());
            s.frames = g.framesRun();
            return true;
        };
        std::ostringstream out, err;
        EXPECT_EQ(runHeadless(r, out, err), 0) << out.str() << err.str();
        return s;
    }

    std::vector<fs::path> reportsIn(const fs::path& folder) {
        std::vector<fs::path> out;
        if (fs::is_directory(folder))
            for (const auto& e : fs::directory_iterator(folder)) out.push_back(e.path());
        std::sort(out.begin(), out.end());
        return out;
    }

    fs::path dir;
};

TEST_F(CrashReportTest, EachFaultLeavesABundleWhoseReplayReachesTheFrame) {
    writeText(dir / "played.vsc", Played);
    writeText(dir / "upto.vsc", UpToFault);
    const State expected = runInProcess(dir / "upto.vsc", "expected.sqlite");
    ASSERT_EQ(expected.frames, FaultFrame - 1);

    struct Case {
        const char* kind;
        const char* cause;
    };
    for (const Case c : {Case{"segv", "signal SIGSEGV"}, Case{"abort", "signal SIGABRT"},
                         Case{"throw", "an uncaught exception: test fault at frame 120"}}) {
        SCOPED_TRACE(c.kind);
        fs::remove_all(dir / "save");
        setenv("VILAREJO_TEST_CRASH_AT_FRAME", (std::to_string(FaultFrame) + ":" + c.kind).c_str(), 1);
        const ProcessResult r = game({"--fresh-save", "--script", (dir / "played.vsc").string()});
        unsetenv("VILAREJO_TEST_CRASH_AT_FRAME");
        EXPECT_EQ(r.status, -1) << "the game ends by its signal: " << r.out << r.err;
        EXPECT_THAT(r.err, HasSubstr("a crash report was written in " + (dir / "save" / "crashes").string()));

        // Only the crashes folder is new beside the save, with one report in it.
        const std::vector<fs::path> reports = reportsIn(dir / "save" / "crashes");
        ASSERT_EQ(reports.size(), 1u) << r.err;
        const fs::path report = reports[0];
        EXPECT_THAT(readText(report / "backtrace.txt"), HasSubstr(c.cause));
        // The game's own functions are named in the backtrace.
        EXPECT_THAT(readText(report / "backtrace.txt"), HasSubstr("GameSession9runFrames"));
        EXPECT_EQ(readText(report / "version.txt"), versionLine() + "\n");
        EXPECT_THAT(readText(report / "log-tail.txt"), HasSubstr(versionLine()));
        EXPECT_THAT(readText(report / "log-tail.txt"), HasSubstr("faults (" + std::string(c.kind) + ") at frame 120"));

        // The save as last committed opens and holds what the play stored.
        fs::create_directories(dir / "check");
        for (const char* suffix : {"", "-wal"})
            if (fs::exists(report / ("save.sqlite" + std::string(suffix))))
                fs::copy_file(report / ("save.sqlite" + std::string(suffix)), dir / "check" / ("copy.sqlite" + std::string(suffix)),
                              fs::copy_options::overwrite_existing);
        {
            std::vector<std::string> messages;
            std::unique_ptr<ProgressStore> saved = ProgressStore::open(dir / "check" / "copy.sqlite", messages);
            ASSERT_TRUE(saved) << ::testing::PrintToString(messages);
            EXPECT_EQ(saved->getInt("crash_test"), 7);
        }
        fs::remove_all(dir / "check");

        // The replay stops as the faulting frame began, in the state the game had then.
        const std::string replay = readText(report / "replay.vsc");
        EXPECT_THAT(replay, HasSubstr("store set crash_test int 7\nload cidade\nhold w 40\nkey e\nhold a 40\nhold d w 39\n"));
        EXPECT_THAT(replay, HasSubstr("# The game crashed in frame 120"));
        const State replayed = runInProcess(report / "replay.vsc", "replayed.sqlite");
        EXPECT_EQ(replayed.frames, expected.frames);
        EXPECT_EQ(replayed.store, expected.store);
        ASSERT_FALSE(expected.places.empty());
        EXPECT_EQ(replayed.places, expected.places);
    }
}

TEST_F(CrashReportTest, NextStartTellsOnceAndAtMostTenAreKept) {
    const fs::path crashes = dir / "save" / "crashes";
    for (int i = 10; i < 22; ++i) writeText(crashes / ("20260101-0000" + std::to_string(i)) / "version.txt", "old\n");
    writeText(crashes / "20260101-000021" / "not-yet-told", "");
    writeText(crashes / "notes" / "mine.txt", "the player's own\n");

    const ProcessResult first = game({"--fresh-save", "--scene", "cidade", "--frames", "2"});
    EXPECT_EQ(first.status, 0) << first.err;
    EXPECT_THAT(first.err, HasSubstr("a crash report was written in " + (crashes / "20260101-000021").string()));
    // The newest nine stay, so that a new report makes ten; what is not a report stays too.
    const std::vector<fs::path> left = reportsIn(crashes);
    ASSERT_EQ(left.size(), 10u);
    EXPECT_EQ(left.front().filename(), "20260101-000013");
    EXPECT_EQ(left.back().filename(), "notes");
    EXPECT_TRUE(fs::exists(crashes / "notes" / "mine.txt"));

    const ProcessResult second = game({"--scene", "cidade", "--frames", "2"});
    EXPECT_EQ(second.status, 0) << second.err;
    EXPECT_THAT(second.err, ::testing::Not(HasSubstr("crash report")));
}

}  // namespace

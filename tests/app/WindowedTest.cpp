// Windowed play on SDL's offscreen driver (no display needed): the window runs the scene at
// its fixed frame time and ends cleanly on a close or the app's quit with the progress saved;
// F12 writes a picture beside the save; without a display, or without OpenGL, the game says
// why and plays headless.
#include "app/Windowed.h"

#include "app/GameSession.h"
#include "platform/core/SceneObject.h"
#include "platform/services/Application.h"
#include "platform/ui/PauseMenu.h"
#include "platform/store/ProgressStore.h"
#include "platform/window/GameWindow.h"
#include "support/ObjectPlaces.h"
#include "support/Process.h"

#include "platform/store/TempFolder.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Sets environment variables for one test (child processes inherit them), as they were after.
class Environment {
public:
    // Remembers the value before overwriting it. Setting the same name twice adds a second entry,
    // whose old value is the one the first call set.
    void set(const char* name, const char* value) {
        const char* old = std::getenv(name);
        // Copied into a string before setenv, which may invalidate the pointer getenv returned. A
        // variable that was not set becomes nullopt, which is different from one set to an empty
        // string.
        saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        setenv(name, value, 1);
    }
    // Goes through the entries newest first, so that a name set twice ends at its oldest value.
    // With SDL_VIDEODRIVER set to offscreen and then dummy, this puts back offscreen first and the
    // value from before the test last; the other direction would leave offscreen behind.
    ~Environment() {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second)
                setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                unsetenv(it->first.c_str());
        }
    }

private:
    // Name and earlier value, in the order of the set() calls; the destructor depends on that
    // order.
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// GoogleTest builds a new fixture for each test, so each starts with its own folder and
// environment. The drivers are set in this process, which serves both the tests that call
// runWindowed() directly and the child processes, since those inherit the variables.
class WindowedTest : public ::testing::Test {
protected:
    void SetUp() override {
        env.set("SDL_VIDEODRIVER", "offscreen");
        env.set("SDL_AUDIODRIVER", "dummy");
    }
    // The same path on each call, so several runs within one test share one save.
    std::string save() const { return (dir / "progress.sqlite").string(); }
    Environment env;
    TempFolder dir;
};

TEST_F(WindowedTest, RunSceneOpensTheWindowAndRunsTheFramesAskedFor) {
    const ProcessResult r = runProcess({VILAREJO_EXE, "run", "menu", "--frames", "30", "--save", save()});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    // Needed beside the status and the frame count: a run that falls back to headless also ends
    // with 0 and prints its frames, as the next test shows.
    EXPECT_EQ(r.out.find("cannot be opened"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("frames run: 30\n"), std::string::npos) << r.out;
    EXPECT_TRUE(fs::exists(save()));
}

TEST_F(WindowedTest, WithoutADisplayOrWithoutOpenGLItSaysWhyAndPlaysHeadless) {
    env.set("SDL_VIDEODRIVER", "dummy");  // a video driver without OpenGL
    ProcessResult r = runProcess({VILAREJO_EXE, "run", "menu", "--frames", "5", "--save", save()});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("The game window cannot be opened (no window: "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("running headless instead"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("frames run: 5\n"), std::string::npos) << r.out;

    // A display that cannot be reached (a stale DISPLAY) does not leave the player before an
    // invisible window.
    unsetenv("SDL_VIDEODRIVER");
    // SDL_VIDEODRIVER was removed without going through env; the entries from the earlier set()
    // calls still restore it.
    env.set("DISPLAY", ":4321");
    r = runProcess({VILAREJO_EXE, "run", "menu", "--frames", "5", "--save", save()});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("The game window cannot be opened (no window: no display can be reached (DISPLAY=:4321)); running headless"),
              std::string::npos)
        << r.out;

    // Empty values count as not set, as the expected message shows. SDL_VIDEODRIVER is still
    // removed from the step before.
    env.set("DISPLAY", "");
    env.set("WAYLAND_DISPLAY", "");
    r = runProcess({VILAREJO_EXE, "run", "menu", "--frames", "5", "--save", save()});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("No display found (neither DISPLAY nor WAYLAND_DISPLAY is set); running headless.\n"), std::string::npos) << r.out;
}

TEST_F(WindowedTest, TheAppsQuitEndsThePlaySavedAndF12TakesAPictureBesideTheSave) {
    RunOptions o;
    o.scene = "menu";
    o.save = save();
    WindowedOptions w;
    // Not tied to the clock, so the frame numbers in the hook do not depend on how fast the
    // machine draws.
    w.lockstep = true;
    w.beforeEvents = [](GameSession& session, GameWindow&, uint64_t drawn) {
        SDL_Event e{};
        // The key goes in after three drawn frames and the quit after five, so the picture is
        // asked for while the play is still going on.
        if (drawn == 3) {
            e.type = SDL_KEYDOWN;
            e.key.keysym.sym = SDLK_F12;
            SDL_PushEvent(&e);
        }
        if (drawn == 5) {
            // Set after the last frame's commit: only the clean end can save it.
            session.store().setFloat("WindowedTest", 4321);
            Application::of(session.engine()).quit();
        }
    };
    std::ostringstream out, err;
    ASSERT_EQ(runWindowed(o, out, err, w), 0) << out.str() << err.str();
    EXPECT_NE(out.str().find("the app quit at frame"), std::string::npos) << out.str();
    std::vector<fs::path> pictures;
    for (const auto& f : fs::directory_iterator(dir / "screenshots")) pictures.push_back(f.path());
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0].extension(), ".png");
    // Searching backwards from position 0 can only match at the very start of the name, so this is
    // a prefix test.
    EXPECT_EQ(pictures[0].filename().string().rfind("vilarejo-20", 0), 0u) << pictures[0];
    EXPECT_GT(fs::file_size(pictures[0]), 100u);

    std::vector<std::string> messages;
    // The store is opened again from disk after the run has ended, so the value can only be there
    // if the run saved it. 4321 is exact as a float, which allows the plain comparison.
    const auto store = ProgressStore::open(save(), messages);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->getFloat("WindowedTest"), 4321);
}

TEST_F(WindowedTest, ClosingTheWindowEndsThePlayCleanly) {
    RunOptions o;
    o.scene = "menu";
    o.save = save();
    WindowedOptions w;
    w.lockstep = true;
    // The close is queued once four frames are drawn, and the run reports exactly four: the event
    // is handled before a fifth frame runs.
    w.beforeEvents = [](GameSession&, GameWindow&, uint64_t drawn) {
        if (drawn != 4) return;
        SDL_Event e{};
        e.type = SDL_QUIT;
        SDL_PushEvent(&e);
    };
    std::ostringstream out, err;
    EXPECT_EQ(runWindowed(o, out, err, w), 0) << out.str() << err.str();
    EXPECT_NE(out.str().find("frames run: 4\n"), std::string::npos) << out.str();
}

TEST_F(WindowedTest, EscapeAndAGamepadsStartOpenThePauseMenuAndTheGameStopsWhileItShows) {
    // SDL drops joystick presses while the program has no keyboard focus unless this hint is set,
    // and an offscreen window cannot be relied on to have the focus.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    RunOptions o;
    o.scene = "cidade";
    // Counts frames the game has run, not frames drawn. The frames drawn while the menu is open do
    // not count, so the window draws more than 40 before the run ends.
    o.frames = 40;
    o.save = save();
    WindowedOptions w;
    w.lockstep = true;
    int pad = -1;
    uint64_t framesAtPause = 0;
    std::vector<std::string> seen;
    w.beforeEvents = [&](GameSession& session, GameWindow&, uint64_t drawn) {
        const PauseMenu* menu = session.engine().findComponent<PauseMenu>();
        // Without a menu the hook does nothing; seen then stays empty and the comparison at the
        // end fails.
        if (!menu) return;
        SDL_Event e{};
        if (drawn == 2) {
            e.type = SDL_KEYDOWN;
            e.key.keysym.sym = SDLK_ESCAPE;
            // SDL_PushEvent copies the event into the queue, so e can be changed and pushed again
            // as the key's release.
            SDL_PushEvent(&e);
            e.type = SDL_KEYUP;
            SDL_PushEvent(&e);
        }
        if (drawn == 4) {
            // Compared again at 8 drawn frames: an unchanged count over those four drawn frames
            // means that the window went on drawing while the game stood still.
            framesAtPause = session.framesRun();
            seen.push_back(menu->isOpen() ? "open after Escape" : "closed after Escape");
            pad = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
        }
        if (drawn == 8) {
            seen.push_back(session.framesRun() == framesAtPause ? "stopped" : "running");
            // Attaching returned a device index, while the press needs the joystick itself, hence
            // the two conversions. SDL finds a joystick by instance id only once it has been
            // opened, so the pad is attached at frame 4 and pressed at 8, which leaves the window
            // time to open it.
            SDL_JoystickSetVirtualButton(SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(pad)), SDL_CONTROLLER_BUTTON_START, 1);
        }
        if (drawn == 10) seen.push_back(menu->isOpen() ? "open after Start" : "closed after Start");
    };
    std::ostringstream out, err;
    ASSERT_EQ(runWindowed(o, out, err, w), 0) << out.str() << err.str();
    // Still -1 if attaching failed or was not reached.
    if (pad >= 0) SDL_JoystickDetachVirtual(pad);
    EXPECT_EQ(seen, (std::vector<std::string>{"open after Escape", "stopped", "closed after Start"}));
    EXPECT_NE(out.str().find("frames run: 40\n"), std::string::npos) << "it plays on once the menu is closed\n" << out.str();
}

// Following the clock where vsync does not hold the swaps (the offscreen driver has none): the
// menu and the pause menu are drawn at most 30 times a second, and left alone they are drawn
// about once a second; the town at most at the display's refresh. The caps hold to the clock; a
// loaded machine lets the game's time fall behind the clock (a draw runs a bounded number of
// steps), so where the game runs the floors are counted in the game's time.
TEST_F(WindowedTest, DrawingIsCappedAtTheMenusAndAtTheRefreshRateElsewhere) {
    using Clock = std::chrono::steady_clock;
    struct Case {
        const char* scene;
        bool pause, mouseMoving;
        // Drawn frames a second; most 0: the display's refresh. The paused town's floor is only
        // above the idle ceiling: a loaded machine draws the town slowly.
        double least, most;
    };
    for (const Case& c : {Case{"menu", false, false, 0.3, 3}, Case{"menu", false, true, 10, 30}, Case{"cidade", true, true, 4, 30},
                          Case{"cidade", true, false, 0.3, 3}, Case{"cidade", false, false, 2, 0}}) {
        SCOPED_TRACE(std::string(c.scene) + (c.pause ? ", paused" : "") + (c.mouseMoving ? ", the mouse moving" : ""));
        RunOptions o;
        o.scene = c.scene;
        o.frames = 180;
        o.save = save();
        WindowedOptions w;
        // Counted from a second after the scene's first picture, past the start (the redraws
        // that follow the scene's change, and a slow build's loading).
        uint64_t drawnFrom = 0, framesFrom = 0;
        Clock::time_point firstShown{}, since;
        bool started = false;
        double refresh = 60, rate = -1, clockRate = -1;  // the floor's measure, the ceiling's
        int x = 0;
        w.beforeEvents = [&](GameSession& session, GameWindow& window, uint64_t drawn) {
            refresh = window.refreshRate();
            if (c.mouseMoving) {
                SDL_Event e{};
                e.type = SDL_MOUSEMOTION;
                e.motion.x = 100 + (x++ % 200);
                e.motion.y = 300;
                SDL_PushEvent(&e);
            }
            PauseMenu* pause = PauseMenu::in(session.engine());
            if (drawn > 0 && firstShown == Clock::time_point{}) firstShown = Clock::now();
            if (!started && drawn > 0 && Clock::now() - firstShown > std::chrono::seconds(1)) {
                started = true;
                if (c.pause && pause) pause->Open();
                since = Clock::now();
                drawnFrom = drawn;
                framesFrom = session.framesRun();
            }
            if (!started || rate >= 0) return;
            const double wall = std::chrono::duration<double>(Clock::now() - since).count();
            if (c.pause && wall >= 2.0) {
                rate = clockRate = double(drawn - drawnFrom) / wall;
                if (pause) pause->Resume();
            } else if (!c.pause && session.framesRun() >= framesFrom + 100) {
                rate = double(drawn - drawnFrom) / (double(session.framesRun() - framesFrom) * double(session.frameTime()));
                clockRate = double(drawn - drawnFrom) / wall;
            }
        };
        std::ostringstream out, err;
        ASSERT_EQ(runWindowed(o, out, err, w), 0) << out.str() << err.str();
        ASSERT_EQ(out.str().find("cannot be opened"), std::string::npos) << out.str();
        EXPECT_LE(clockRate, (c.most > 0 ? c.most : refresh) * 1.1);
        EXPECT_GE(rate, c.least) << "it keeps drawing";
    }
}

TEST_F(WindowedTest, TheTownPlaysTheSameInTheWindowAsHeadlessFrameForFrame) {
    RunOptions o;
    o.scene = "cidade";
    o.frames = 60;
    o.save = save();
    // Both runs use the same save path; without a fresh save the headless run would start from the
    // progress the windowed run left.
    o.freshSave = true;
    std::vector<std::string> windowed, headless;
    // Runs while the session still exists; the places are kept as strings, so they can be compared
    // after it is gone.
    o.atEnd = [&](GameSession& s, std::ostream&) {
        windowed = objectPlaces(s.engine());
        return true;
    };
    std::ostringstream out, err;
    // Following the clock, as a player plays.
    ASSERT_EQ(runWindowed(o, out, err), 0) << out.str() << err.str();
    // A run that fell back to headless would make the comparison below headless against headless.
    ASSERT_EQ(out.str().find("cannot be opened"), std::string::npos) << out.str();
    o.headless = true;
    o.atEnd = [&](GameSession& s, std::ostream&) {
        headless = objectPlaces(s.engine());
        return true;
    };
    ASSERT_EQ(runHeadless(o, out, err), 0) << out.str() << err.str();
    // Two empty lists would be equal as well and prove nothing.
    ASSERT_FALSE(headless.empty());
    EXPECT_EQ(windowed, headless);
    // The town is not standing still: the same run one frame long ends elsewhere.
    const std::vector<std::string> sixty = headless;
    // The hook set above still writes into headless, which is why the places after sixty frames
    // were copied first.
    o.frames = 1;
    ASSERT_EQ(runHeadless(o, out, err), 0) << out.str() << err.str();
    EXPECT_NE(headless, sixty);
}

}  // namespace

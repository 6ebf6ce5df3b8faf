// Windowed play: `vilarejo` and `vilarejo run SCENE` open the game's window on the player's
// save, run the simulation at its fixed frame time while drawing at the display's refresh
// (vsync, or a paced loop where vsync does not hold; the menu and the pause menu at most 30
// times a second), play the sound, and take keyboard, mouse, touch and gamepad. Without a
// display, or when no window or OpenGL 3.3 context can be had, it says why and plays
// headless instead.
#pragma once
#include "app/HeadlessRun.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

class GameSession;
class GameWindow;
class InputRouter;

struct WindowedOptions {
    // Each drawn frame runs exactly one simulation frame instead of following the clock, so a
    // test's events land on known frames.
    bool lockstep = false;
    // Called before each turn of the loop takes its events (tests push their events here),
    // with the frames drawn so far (at the menus a turn may draw nothing).
    std::function<void(GameSession&, GameWindow&, uint64_t drawnFrame)> beforeEvents;
};

// A windowed play held on the heap: the run, its window, renderer and interface, and the loop's
// state between turns. One turn takes the events, runs the simulation frames the clock owes
// and draws (or not); the desktop's loop turns it and paces the turns, the browser turns it
// once per animation frame.
class WindowedGame {
public:
    // Opens the window and starts the run. Null when it cannot: `noWindow` says why no window
    // could be had (the caller plays headless instead), else `status` is the run's exit code.
    static std::unique_ptr<WindowedGame> open(const RunOptions& options, std::ostream& out, std::ostream& err,
                                              const WindowedOptions& windowed, int& status, std::string& noWindow);
    ~WindowedGame();
    WindowedGame(const WindowedGame&) = delete;
    WindowedGame& operator=(const WindowedGame&) = delete;

    enum class Turn {
        Drawn,      // a frame was drawn and shown
        Skipped,    // the menus' quiet turn: nothing has changed to be drawn
        Minimized,  // nothing is shown; the game runs on
        Ended,      // the window was closed, the app quit or the frames asked for have run
    };
    Turn step();
    // Ends the run (the save written, the summary printed); its exit code. Once: then the
    // window, the renderer and the interface may go.
    int finish();

    GameWindow& window();
    GameSession& session();
    uint64_t framesDrawn() const;
    // The last turn was at the menu or the pause menu, which are drawn only now and then.
    bool quiet() const;

private:
    struct Loop;
    explicit WindowedGame(std::unique_ptr<Loop> loop);
    std::unique_ptr<Loop> loop_;
};

// `options.scene` empty plays from the menu; `options.frames` ends the run after that many
// simulation frames. Exit codes as runHeadless.
int runWindowed(const RunOptions& options, std::ostream& out, std::ostream& err, const WindowedOptions& windowed = {});

// Whether there is a display to open a window on: DISPLAY or WAYLAND_DISPLAY, or a video
// driver chosen through SDL_VIDEODRIVER (offscreen, for tests without any display).
bool displayAvailable();

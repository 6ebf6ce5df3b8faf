// Windowed play: `vilarejo` and `vilarejo run SCENE` open the game's window on the player's
// save, run the simulation at its fixed frame time while drawing at the display's refresh
// (vsync, or a paced loop where vsync does not hold; the menu and the pause menu at most 30
// times a second), play the sound, and take keyboard, mouse, touch and gamepad. Without a
// display, or when no window or OpenGL 3.3 context can be had, it says why and plays
// headless instead.
#pragma once
#include "app/HeadlessRun.h"

#include <functional>
#include <ostream>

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

// `options.scene` empty plays from the menu; `options.frames` ends the run after that many
// simulation frames. Exit codes as runHeadless.
int runWindowed(const RunOptions& options, std::ostream& out, std::ostream& err, const WindowedOptions& windowed = {});

// Whether there is a display to open a window on: DISPLAY or WAYLAND_DISPLAY, or a video
// driver chosen through SDL_VIDEODRIVER (offscreen, for tests without any display).
bool displayAvailable();

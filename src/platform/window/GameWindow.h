// The game's window: an SDL2 window with an OpenGL 3.3 core context (GL through libepoxy),
// vsync, the fullscreen toggle (F11, Alt+Enter), its events handed to the input router, and
// F12 pictures of what it shows.
#pragma once
#include <filesystem>
#include <memory>
#include <string>

class InputRouter;

struct WindowOptions {
    std::string title = "Vilarejo";
    int width = 1280;
    int height = 720;
    bool vsync = true;
    bool fullscreen = false;
};

// What the window's events asked of the game this frame, besides input.
struct WindowRequests {
    bool close = false;       // the window was closed (or the system asked the app to quit)
    bool screenshot = false;  // F12
    bool events = false;      // any event came (input or the window's own): the picture may change
};

class GameWindow {
public:
    // Null, with the reason in `error`, when there is no video device, no window can be made
    // or the OpenGL 3.3 context cannot be had.
    static std::unique_ptr<GameWindow> open(const WindowOptions& options, std::string& error);
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // Takes every waiting event: the window's own keys act here, the rest go to `router`.
    WindowRequests pump(InputRouter& router);

    void setFullscreen(bool on);
    bool fullscreen() const { return fullscreen_; }
    // The framebuffer's size in pixels (larger than the window's on a high-density screen).
    void drawableSize(int& width, int& height) const;
    // The window's size in the units of its mouse events.
    void windowSize(int& width, int& height) const;
    bool vsync() const { return vsync_; }
    // The refresh rate of the display the window is on, in Hz (60 when SDL does not know).
    double refreshRate() const;
    // The name of SDL's video driver ("x11", "wayland", "offscreen").
    std::string videoDriver() const;
    // A minimized window shows nothing: the loop keeps the game running without drawing.
    bool minimized() const;
    void swap();

    // Reads what was just drawn (before `swap`) and writes it as a PNG; false with the reason.
    bool saveScreenshot(const std::filesystem::path& file, std::string& error) const;

private:
    GameWindow() = default;
    void* window_ = nullptr;   // SDL_Window
    void* context_ = nullptr;  // SDL_GLContext
    bool fullscreen_ = false;
    bool vsync_ = false;
};

// A file name for a picture taken now in `folder`: vilarejo-2026-12-24-01-53-07.png, with
// -2, -3... when one of that second is there already.
std::filesystem::path screenshotPath(const std::filesystem::path& folder);

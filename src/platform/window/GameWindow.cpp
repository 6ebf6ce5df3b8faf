// The SDL2 window and its OpenGL context.
#include "platform/window/GameWindow.h"

#include "platform/render/GlApi.h"
#include "platform/window/InputRouter.h"
#include "platform/render/Screenshot.h"

#include <SDL.h>

#include <cstdlib>
#include <ctime>

namespace {

// Opens a window with an OpenGL context, turns its events into requests for the main loop and
// input for the router, and writes the drawn frame to a picture. open() gives either a complete
// window or null with the reason in `error`. After that a frame goes from pump() through drawing
// to swap(), and saveScreenshot() has to come between the last two. Subsystems are counted by SDL:
// open() takes this set once and the destructor gives it back.
constexpr Uint32 Subsystems = SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS;

// SDL keeps just its latest message, so this is called right after the failure and before any
// cleanup that could replace it.
std::string sdlError(const std::string& what) { return what + ": " + SDL_GetError(); }

// Lists the variables that are set, as in "DISPLAY=:0, WAYLAND_DISPLAY=wayland-0"; an empty one
// counts as unset.
std::string displayName() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    std::string out;
    if (x && *x) out += std::string("DISPLAY=") + x;
    if (w && *w) out += std::string(out.empty() ? "" : ", ") + "WAYLAND_DISPLAY=" + w;
    return out.empty() ? "no DISPLAY or WAYLAND_DISPLAY" : out;
}

// SDL's video and its GL driver stay up from the first window until the process ends. Quit
// with the last window, the driver would be loaded again for the next, and what it keeps for
// the process (its compiler, its caches) would read as lost memory to the sanitizer build.
bool keepVideo(std::string& error) {
    // Becomes true only once video and the GL driver are both up, so a failed try is made afresh
    // by the next open().
    static bool kept = false;
    if (kept) return true;
    // This adds one to SDL's count for video and, on success, is not matched by a quit. The
    // destructor's own quit therefore never brings the count to zero.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = sdlError("no video device");
        return false;
    }
    // With no display it can reach, SDL falls back on drivers that show nothing: a player would
    // wait before a window nobody sees. Only a test that asks for one by name gets it.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
        error = "no display can be reached (" + displayName() + ")";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    if (SDL_GL_LoadLibrary(nullptr) != 0) {
        error = sdlError("no OpenGL driver");
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    kept = true;
    return true;
}

}  // namespace

std::unique_ptr<GameWindow> GameWindow::open(const WindowOptions& o, std::string& error) {
    // A finger is the interface's pointer through the touch events alone, not a second mouse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // The game keeps running in the background with the window unfocused.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    if (!keepVideo(error)) return nullptr;
    if (SDL_InitSubSystem(Subsystems) != 0) {
        error = sdlError("no video device");
        return nullptr;
    }
    // From here on each early return destroys this object, whose destructor undoes the init above
    // and whatever window or context was already made.
    std::unique_ptr<GameWindow> w(new GameWindow());
#ifdef __EMSCRIPTEN__
    // The browser's WebGL 2 is OpenGL ES 3.0.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    constexpr int NeededVersion = 30;
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    constexpr int NeededVersion = 33;
#endif
    // SDL reads these attributes when it makes the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    // With high DPI allowed the drawable can have more pixels than the window has units, such as
    // 2560x1440 for 1280x720, which is why the two sizes are asked for separately.
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    w->window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
    if (!w->window_) {
        error = sdlError("the window cannot be made");
        return nullptr;
    }
    w->context_ = SDL_GL_CreateContext(static_cast<SDL_Window*>(w->window_));
    if (!w->context_) {
        error = sdlError("no OpenGL 3.3 core context");
        return nullptr;
    }
    // The version is major times ten plus minor, so 33 reads as 3.3. It is checked even though it
    // was asked for, as the context made may differ from the request.
    if (glContextVersion() < NeededVersion) {
        error = "the OpenGL context is version " + std::to_string(glContextVersion() / 10) + "." + std::to_string(glContextVersion() % 10) +
                "; the game needs " + std::to_string(NeededVersion / 10) + "." + std::to_string(NeededVersion % 10);
        return nullptr;
    }
    // Adaptive vsync where the driver has it, else plain vsync; without either, as fast as it goes.
    w->vsync_ = o.vsync && (SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0);
    // Set outright, since the interval a new context starts with may already wait for the display.
    if (!o.vsync) SDL_GL_SetSwapInterval(0);
    if (o.fullscreen) w->setFullscreen(true);
    return w;
}

GameWindow::~GameWindow() {
    // The context goes before the window it was made for, and both before the subsystems they
    // depend on.
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
    SDL_QuitSubSystem(Subsystems);
}

WindowRequests GameWindow::pump(InputRouter& router) {
    WindowRequests r;
    InputRouter::Space space;
    const auto measure = [&] {
        windowSize(space.windowWidth, space.windowHeight);
        drawableSize(space.pixelWidth, space.pixelHeight);
    };
    // Measured before the first event, so that events ahead of any resize already have sizes to be
    // placed by.
    measure();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        r.events = true;
        if (e.type == SDL_QUIT || (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE)) {
            r.close = true;
            continue;
        }
        // Measured again at once, so events later in the same queue use the new size. The resize
        // itself still goes on to the router.
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) measure();
        if (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) {
            const SDL_Keycode k = e.key.keysym.sym;
            const bool altEnter = (k == SDLK_RETURN || k == SDLK_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT);
            if (k == SDLK_F11 || k == SDLK_F12 || altEnter) {
                // Key repeats are ignored, or holding F11 would flip fullscreen back and forth.
                if (e.type == SDL_KEYDOWN && !e.key.repeat) {
                    if (k == SDLK_F12)
                        r.screenshot = true;
                    else
                        setFullscreen(!fullscreen_);
                }
                // Skips the router for releases and repeats as well as presses, so F11 and F12 do
                // not reach the game as half a keystroke.
                continue;
            }
        }
        router.handle(e, space);
    }
    return r;
}

void GameWindow::setFullscreen(bool on) {
    // The flag follows only a change that succeeded, so the next toggle starts from the real
    // state. Desktop fullscreen keeps the display's own mode.
    if (SDL_SetWindowFullscreen(static_cast<SDL_Window*>(window_), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) fullscreen_ = on;
}

void GameWindow::drawableSize(int& width, int& height) const { SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window_), &width, &height); }

void GameWindow::windowSize(int& width, int& height) const { SDL_GetWindowSize(static_cast<SDL_Window*>(window_), &width, &height); }

std::string GameWindow::videoDriver() const {
    const char* d = SDL_GetCurrentVideoDriver();
    return d ? d : "";
}

bool GameWindow::minimized() const { return (SDL_GetWindowFlags(static_cast<SDL_Window*>(window_)) & SDL_WINDOW_MINIMIZED) != 0; }

double GameWindow::refreshRate() const {
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(static_cast<SDL_Window*>(window_));
    // SDL reports a rate of 0 when it does not know it; that and a failed lookup both give 60.
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) return mode.refresh_rate;
    return 60;
}

void GameWindow::swap() { SDL_GL_SwapWindow(static_cast<SDL_Window*>(window_)); }

bool GameWindow::saveScreenshot(const std::filesystem::path& file, std::string& error) const {
    ImageData image;
    drawableSize(image.width, image.height);
    if (image.width <= 0 || image.height <= 0) {
        error = "the window has no area to picture";
        return false;
    }
    // Widened to size_t before multiplying, so that a large picture cannot overflow int.
    image.rgba.resize(size_t(image.width) * size_t(image.height) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // The back buffer holds the finished frame only until swap(), after which its content is
    // undefined.
    glReadBuffer(GL_BACK);
    // An alignment of 8 left set elsewhere would pad odd widths, 3 pixels from 12 bytes to 16, and
    // overrun the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    // GL's rows run from the bottom; the file's from the top. The picture is opaque.
    const size_t row = size_t(image.width) * 4;
    // Swaps rows in pairs from the outside in; of 5 rows, 0 trades with 4 and 1 with 3, and row 2
    // stays.
    for (int y = 0; y < image.height / 2; ++y)
        std::swap_ranges(image.rgba.begin() + ptrdiff_t(size_t(y) * row), image.rgba.begin() + ptrdiff_t(size_t(y + 1) * row),
                         image.rgba.begin() + ptrdiff_t(size_t(image.height - 1 - y) * row));
    for (size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
    std::error_code ec;
    // With an error code this does not throw; the outcome reported is that of writePng.
    if (!file.parent_path().empty()) std::filesystem::create_directories(file.parent_path(), ec);
    return writePng(file.string(), image, error);
}

std::filesystem::path screenshotPath(const std::filesystem::path& folder) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H-%M-%S", &local);
    std::filesystem::path p = folder / (std::string("vilarejo-") + stamp + ".png");
    std::error_code ec;
    // A name already taken gets "-2", then "-3" and so on. The name is not reserved, so the file
    // must be written before the next path is asked for. If the check itself fails, exists() gives
    // false and the loop ends.
    for (int n = 2; std::filesystem::exists(p, ec); ++n) p = folder / (std::string("vilarejo-") + stamp + "-" + std::to_string(n) + ".png");
    return p;
}

// The windowed loop.
#include "app/Windowed.h"

#include "app/GameSession.h"
#include "app/OutputFile.h"
#include "app/PlayRecorder.h"
#include "platform/audio/AudioMixer.h"
#include "platform/input/Bindings.h"
#include "platform/window/InputRouter.h"
#include "platform/render/Renderer.h"
#include "platform/core/Log.h"
#include "platform/services/Settings.h"
#include "platform/store/SavePath.h"
#include "platform/ui/PauseMenu.h"
#include "platform/overlay/UiLayer.h"
#include "platform/window/GameWindow.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace fs = std::filesystem;

namespace {

// The scene plain `vilarejo` starts in.
constexpr const char* MenuScene = "menu";
// A drawn frame catches up at most this many simulation frames; time beyond is let go, so a
// stall (a dragged window, a slow scene load) slows the game down instead of freezing it.
constexpr int MostStepsPerDraw = 5;
constexpr int MinimizedPauseMs = 10;
// The menu and the pause menu are drawn only when something may have changed: for a while
// after an event (a click's effect shows in the frames after it), at most this many times a
// second, and once a second otherwise (whatever changes by itself shows soon enough).
constexpr double QuietDrawsPerSecond = 30;
constexpr double QuietRedrawAfterEvent = 0.5;
constexpr double QuietIdleRedraw = 1.0;
// Vsync that is asked for but does not hold the swaps (a virtual display, some drivers): the
// swaps of some run of this many frames, past the first few, come faster than nine tenths of
// the display's refresh (true vsync holds them to the refresh or a whole multiple of it).
constexpr int VsyncCheckFrames = 30;
constexpr int VsyncCheckFrom = 5;

// Keeps the drawing to a rate where nothing else does: a deadline per drawn frame, moved on
// by whole periods so the frames keep an even rhythm, and slept up to.
class FramePacer {
public:
    using Clock = std::chrono::steady_clock;
    FramePacer(double refreshHz, bool vsyncAsked) : period_(1.0 / std::max(refreshHz, 1.0)), vsyncHolds_(vsyncAsked) {}

    // After a frame is shown.
    // Every run of VsyncCheckFrames frames is checked, not only the first: the first frames
    // of a scene are slow to draw and would pass for vsync holding them.
    void shown() {
        if (!vsyncHolds_) return;
        const Clock::time_point now = Clock::now();
        if (shown_ >= VsyncCheckFrom && (shown_ - VsyncCheckFrom) % VsyncCheckFrames == 0) {
            if (shown_ > VsyncCheckFrom && std::chrono::duration<double>(now - checkStart_).count() < 0.9 * period_ * VsyncCheckFrames)
                vsyncHolds_ = false;
            checkStart_ = now;
        }
        ++shown_;
    }

    // Sleeps until the next frame is due. `quiet` (the menus): at most QuietDrawsPerSecond;
    // otherwise the display's refresh where vsync does not hold.
    void waitNext(bool quiet) {
        const Clock::time_point now = Clock::now();
        const double wait = quiet ? std::max(1.0 / QuietDrawsPerSecond, period_) : (vsyncHolds_ ? 0.0 : period_);
        if (wait <= 0) return;
        const auto step = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(wait));
        // A frame that ran late starts a new rhythm instead of hurrying the next ones.
        next_ = next_ + step < now ? now + step : next_ + step;
        std::this_thread::sleep_until(next_);
    }

private:
    double period_;
    bool vsyncHolds_;
    int shown_ = 0;
    Clock::time_point checkStart_, next_ = Clock::now();
};

bool envSet(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

struct Loop {
    GameSession& session;
    GameWindow& window;
    Renderer& renderer;
    UiLayer& ui;
    const RunOptions& run;
    const WindowedOptions& windowed;
    fs::path screenshots;
    std::chrono::steady_clock::time_point opened;
    fs::path save;
    bool firstDrawn = false;

    int play(std::ostream& err) {
        Engine& engine = session.engine();
        UiLayerSink sink(ui);
        InputRouter router(engine, sink);
        if (AudioMixer* mixer = AudioMixer::of(engine)) mixer->openSystemDevice();
        // The inspector saves a scene into the file it was loaded from.
        ui.setSceneFiles([this](const std::string& scene) { return session.library().pathOf(scene); });

        // The run's recorder (it keeps the crash report's replay) writes the play to --record.
        PlayRecorder* recorder = nullptr;
        if (!run.record.empty()) {
            // Written as the play goes, so a crash or a lost display keeps what was played.
            recorder = PlayRecorder::listening();
            std::string error;
            if (!recorder) error = run.record + ": there is no play to record";
            if (error.empty()) {
                if (const auto problem = outputFileProblem(run.record, save)) error = run.record + ": " + *problem;
            }
            if (!error.empty() || !recorder->open(run.record, error)) {
                err << error << "; nothing is played\n";
                return 1;
            }
        }
        using Clock = std::chrono::steady_clock;
        const double step = session.frameTime();
        const uint64_t lastFrame = run.frames ? session.framesRun() + *run.frames : UINT64_MAX;
        double behind = 0;  // seconds of simulation owed to the clock
        FramePacer pacer(window.refreshRate(), window.vsync());
        Clock::time_point last = Clock::now();
        Clock::time_point lastEvent = last, lastDrawn = last;
        std::string shownScene;
        for (uint64_t drawn = 0;;) {
            if (windowed.beforeEvents) windowed.beforeEvents(session, window, drawn);
            const WindowRequests asked = window.pump(router);
            if (asked.close) break;

            const Clock::time_point now = Clock::now();
            behind += std::chrono::duration<double>(now - last).count();
            last = now;
            int steps = 0;
            if (windowed.lockstep) behind = step;
            // The pause menu stops the game's clock: no frames run while it shows.
            if (PauseMenu::openIn(engine)) behind = 0;
            while (behind >= step && steps < MostStepsPerDraw && !done(lastFrame)) {
                session.runFrames(1);
                renderer.afterStep(engine);
                behind -= step;
                ++steps;
            }
            if (steps == MostStepsPerDraw) behind = std::min(behind, step);
            if (done(lastFrame)) break;

            if (window.minimized()) {
                // Nothing to show and no vsync to pace the loop: the game runs on, drawing nothing.
                std::this_thread::sleep_for(std::chrono::milliseconds(MinimizedPauseMs));
                continue;
            }
            const bool quiet = !windowed.lockstep && (engine.sceneName() == MenuScene || PauseMenu::openIn(engine));
            const Clock::time_point ran = Clock::now();
            if (asked.events || asked.screenshot || engine.sceneName() != shownScene) lastEvent = ran;
            const auto since = [&](Clock::time_point t) { return std::chrono::duration<double>(ran - t).count(); };
            if (quiet && firstDrawn && since(lastEvent) >= QuietRedrawAfterEvent && since(lastDrawn) < QuietIdleRedraw) {
                pacer.waitNext(true);
                continue;
            }
            int w = 0, h = 0;
            window.drawableSize(w, h);
            renderer.draw(engine, w, h, float(std::clamp(behind / step, 0.0, 1.0)));
            ui.draw(engine, w, h, renderer.mapTexture());
            if (asked.screenshot) takeScreenshot(err);
            window.swap();
            ++drawn;
            lastDrawn = ran;
            shownScene = engine.sceneName();
            pacer.shown();
            if (!firstDrawn) reportFirstFrame();
            // A test's lockstep runs as fast as it can.
            if (!windowed.lockstep) pacer.waitNext(quiet);
        }
        if (recorder) {
            std::string error;
            if (!recorder->finish(error)) {
                err << error << "\n";
                return 1;
            }
            logInfo("The play was recorded in " + run.record);
        }
        return 0;
    }

    // How long the player waited for the first picture, from the window's opening.
    void reportFirstFrame() {
        firstDrawn = true;
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - opened).count();
        logInfo("First frame drawn " + std::to_string(int(ms + 0.5)) + " ms after the window opened");
    }

    bool done(uint64_t lastFrame) const { return session.quitRequested() || session.framesRun() >= lastFrame; }

    void takeScreenshot(std::ostream& err) const {
        const fs::path file = screenshotPath(screenshots);
        std::string error;
        if (window.saveScreenshot(file, error)) {
            logInfo("Screenshot saved: " + file.string());
        } else {
            logWarning("The screenshot was not saved: " + error);
            err << "The screenshot was not saved: " << error << "\n";
        }
    }
};

// The same run without a window: plain `vilarejo` plays the tour, `run SCENE` that scene.
int playHeadless(const RunOptions& options, std::ostream& out, std::ostream& err) {
    if (options.scene.empty() && options.script.empty()) return runTour(out, err);
    RunOptions headless = options;
    headless.headless = true;
    return runHeadless(headless, out, err);
}

int playWindowed(const RunOptions& options, GameWindow& window, Renderer& renderer, UiLayer& ui, std::ostream& out, std::ostream& err,
                 const WindowedOptions& windowed, std::chrono::steady_clock::time_point opened) {
    RunOptions run = options;
    if (run.scene.empty() && run.script.empty()) run.scene = MenuScene;
    const fs::path save = run.save.empty() ? defaultSavePath() : fs::path(run.save);
    run.play = [&](GameSession& session, std::ostream& e) {
        // The controls are the player's, read from the settings the run has just loaded.
        std::vector<std::string> problems;
        Bindings::global().load(Settings::defaultPath(), problems);
        for (const std::string& p : problems) logWarning(p);
        Loop loop{session, window, renderer, ui, run, windowed, save.parent_path() / "screenshots", opened, save};
        return loop.play(e);
    };
    return runHeadless(run, out, err);
}

}  // namespace

bool displayAvailable() { return envSet("DISPLAY") || envSet("WAYLAND_DISPLAY") || envSet("SDL_VIDEODRIVER"); }

int runWindowed(const RunOptions& options, std::ostream& out, std::ostream& err, const WindowedOptions& windowed) {
    // A recording never lands on the save, its log, its lock or the settings, nor through a link
    // or on a device: told now, before the play, not after it.
    if (!options.record.empty())
        if (const auto problem = outputFileProblem(options.record, options.save.empty() ? defaultSavePath() : fs::path(options.save))) {
            err << "--record " << options.record << ": " << *problem << "; give a new file such as play.vsc\n";
            return 2;
        }
    const char* instead = options.scene.empty() && options.script.empty() ? "playing the headless tour" : "running headless";
    if (!displayAvailable()) {
        out << "No display found (neither DISPLAY nor WAYLAND_DISPLAY is set); " << instead << ".\n";
        if (!options.record.empty()) out << "Nothing is recorded without a window.\n";
        return playHeadless(options, out, err);
    }
    std::string error;
    {
        // The renderer and the interface go before the window whose GL context they use.
        const auto opened = std::chrono::steady_clock::now();
        std::unique_ptr<GameWindow> window = GameWindow::open(WindowOptions{}, error);
        if (!window) error = "no window: " + error;
        Renderer renderer;
        UiLayer ui;
        if (window && !renderer.init(error)) error = "the renderer cannot start: " + error;
        if (window && error.empty() && !ui.init(error)) error = "the interface cannot start: " + error;
        if (error.empty()) return playWindowed(options, *window, renderer, ui, out, err, windowed, opened);
    }
    out << "The game window cannot be opened (" << error << "); " << instead << " instead.\n";
    if (!options.record.empty()) out << "Nothing is recorded without a window.\n";
    logWarning("The game window cannot be opened: " + error);
    return playHeadless(options, out, err);
}

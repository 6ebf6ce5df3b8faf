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
        // A frame that ran late is followed at once and starts a new rhythm: neither a period
        // of sleep after it (a town drawn a little slower than the refresh would drop to half
        // the rate) nor a hurry of the next ones.
        next_ += step;
        if (next_ <= now) {
            next_ = now;
            return;
        }
        std::this_thread::sleep_until(next_);
    }

private:
    double period_;
    bool vsyncHolds_;
    int shown_ = 0;
    Clock::time_point checkStart_, next_ = Clock::now();
};

[[maybe_unused]] bool envSet(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

// The same run without a window: plain `vilarejo` plays the tour, `run SCENE` that scene.
int playHeadless(const RunOptions& options, std::ostream& out, std::ostream& err) {
    if (options.scene.empty() && options.script.empty()) return runTour(out, err);
    RunOptions headless = options;
    headless.headless = true;
    return runHeadless(headless, out, err);
}

}  // namespace

// What a turn of the loop carries over to the next.
struct WindowedGame::Loop {
    using Clock = std::chrono::steady_clock;
    RunOptions run;
    WindowedOptions windowed;
    std::unique_ptr<GameWindow> window;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<UiLayer> ui;
    std::unique_ptr<RunInProgress> progress;
    std::unique_ptr<UiLayerSink> sink;
    std::unique_ptr<InputRouter> router;
    fs::path save, screenshots;
    std::ostream* err = nullptr;
    Clock::time_point opened;
    PlayRecorder* recorder = nullptr;
    double step = 0;
    uint64_t lastFrame = UINT64_MAX;
    double behind = 0;  // seconds of simulation owed to the clock
    Clock::time_point last, lastEvent, lastDrawn;
    std::string shownScene;
    uint64_t drawn = 0;
    bool firstDrawn = false;
    bool quiet = false;
    bool ended = false;
    int played = 0;

    GameSession& session() { return progress->session(); }
    bool done() { return session().quitRequested() || session().framesRun() >= lastFrame; }

    // How long the player waited for the first picture, from the window's opening.
    void reportFirstFrame() {
        firstDrawn = true;
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - opened).count();
        logInfo("First frame drawn " + std::to_string(int(ms + 0.5)) + " ms after the window opened");
    }

    void takeScreenshot(std::ostream& err) const {
        const fs::path file = screenshotPath(screenshots);
        std::string error;
        if (window->saveScreenshot(file, error)) {
            logInfo("Screenshot saved: " + file.string());
        } else {
            logWarning("The screenshot was not saved: " + error);
            err << "The screenshot was not saved: " << error << "\n";
        }
    }
};

std::unique_ptr<WindowedGame> WindowedGame::open(const RunOptions& options, std::ostream& out, std::ostream& err,
                                                 const WindowedOptions& windowed, int& status, std::string& noWindow) {
    status = 0;
    noWindow.clear();
    std::unique_ptr<Loop> loop(new Loop);
    loop->windowed = windowed;
    loop->err = &err;
    // The renderer and the interface go before the window whose GL context they use.
    loop->opened = Loop::Clock::now();
    loop->window = GameWindow::open(WindowOptions{}, noWindow);
    if (!loop->window) noWindow = "no window: " + noWindow;
    loop->renderer = std::make_unique<Renderer>();
    loop->ui = std::make_unique<UiLayer>();
    if (loop->window && !loop->renderer->init(noWindow)) noWindow = "the renderer cannot start: " + noWindow;
    if (loop->window && noWindow.empty() && !loop->ui->init(noWindow)) noWindow = "the interface cannot start: " + noWindow;
    if (!noWindow.empty()) return nullptr;

    RunOptions& run = loop->run;
    run = options;
    if (run.scene.empty() && run.script.empty()) run.scene = MenuScene;
    loop->save = run.save.empty() ? defaultSavePath() : fs::path(run.save);
    loop->screenshots = loop->save.parent_path() / "screenshots";
    // Played in a window: links open in the player's browser. The turns are played by step().
    run.play = [](GameSession&, std::ostream&) { return 0; };
    loop->progress = RunInProgress::start(run, out, err, status);
    if (!loop->progress) return nullptr;
    std::unique_ptr<WindowedGame> game(new WindowedGame(std::move(loop)));
    Loop& l = *game->loop_;
    if (!l.progress->playable()) {
        l.ended = true;
        return game;
    }
    // The controls are the player's, read from the settings the run has just loaded.
    std::vector<std::string> problems;
    Bindings::global().load(Settings::defaultPath(), problems);
    for (const std::string& p : problems) logWarning(p);

    Engine& engine = l.session().engine();
    l.sink = std::make_unique<UiLayerSink>(*l.ui);
    l.router = std::make_unique<InputRouter>(engine, *l.sink);
    if (AudioMixer* mixer = AudioMixer::of(engine)) mixer->openSystemDevice();
    // The inspector saves a scene into the file it was loaded from.
    l.ui->setSceneFiles([&l](const std::string& scene) { return l.session().library().pathOf(scene); });

    // The run's recorder (it keeps the crash report's replay) writes the play to --record.
    if (!run.record.empty()) {
        // Written as the play goes, so a crash or a lost display keeps what was played.
        l.recorder = PlayRecorder::listening();
        std::string error;
        if (!l.recorder) error = run.record + ": there is no play to record";
        if (error.empty()) {
            if (const auto problem = outputFileProblem(run.record, l.save)) error = run.record + ": " + *problem;
        }
        if (!error.empty() || !l.recorder->open(run.record, error)) {
            err << error << "; nothing is played\n";
            l.recorder = nullptr;
            l.played = 1;
            l.ended = true;
            return game;
        }
    }
    l.step = l.session().frameTime();
    l.lastFrame = run.frames ? l.session().framesRun() + *run.frames : UINT64_MAX;
    l.last = l.lastEvent = l.lastDrawn = Loop::Clock::now();
    return game;
}

WindowedGame::WindowedGame(std::unique_ptr<Loop> loop) : loop_(std::move(loop)) {}

WindowedGame::~WindowedGame() {
    // The session goes before the interface, the renderer and the window it draws with.
    if (loop_->progress) finish();
}

GameWindow& WindowedGame::window() { return *loop_->window; }

GameSession& WindowedGame::session() { return loop_->session(); }

uint64_t WindowedGame::framesDrawn() const { return loop_->drawn; }

bool WindowedGame::quiet() const { return loop_->quiet; }

WindowedGame::Turn WindowedGame::step() {
    Loop& l = *loop_;
    std::ostream& err = *l.err;
    if (l.ended) return Turn::Ended;
    using Clock = Loop::Clock;
    GameSession& session = l.session();
    Engine& engine = session.engine();
    if (l.windowed.beforeEvents) l.windowed.beforeEvents(session, *l.window, l.drawn);
    const WindowRequests asked = l.window->pump(*l.router);
    if (asked.close) {
        l.ended = true;
        return Turn::Ended;
    }
    const Clock::time_point now = Clock::now();
    l.behind += std::chrono::duration<double>(now - l.last).count();
    l.last = now;
    int steps = 0;
    if (l.windowed.lockstep) l.behind = l.step;
    // The pause menu stops the game's clock: no frames run while it shows.
    if (PauseMenu::openIn(engine)) l.behind = 0;
    // The first picture shows the scene as its components start it (the menu's money as saved,
    // not the scene file's placeholder): one frame runs before anything is drawn.
    if (session.framesRun() == 0) l.behind = std::max(l.behind, l.step);
    while (l.behind >= l.step && steps < MostStepsPerDraw && !l.done()) {
        session.runFrames(1);
        l.renderer->afterStep(engine);
        l.behind -= l.step;
        ++steps;
    }
    if (steps == MostStepsPerDraw) l.behind = std::min(l.behind, l.step);
    if (l.done()) {
        l.ended = true;
        return Turn::Ended;
    }
    // Nothing to show: the game runs on, drawing nothing.
    if (l.window->minimized()) return Turn::Minimized;

    l.quiet = !l.windowed.lockstep && (engine.sceneName() == MenuScene || PauseMenu::openIn(engine));
    const Clock::time_point ran = Clock::now();
    if (asked.events || asked.screenshot || engine.sceneName() != l.shownScene) l.lastEvent = ran;
    const auto since = [&](Clock::time_point t) { return std::chrono::duration<double>(ran - t).count(); };
    if (l.quiet && l.firstDrawn && since(l.lastEvent) >= QuietRedrawAfterEvent && since(l.lastDrawn) < QuietIdleRedraw)
        return Turn::Skipped;
    int w = 0, h = 0;
    l.window->drawableSize(w, h);
    l.renderer->draw(engine, w, h, float(std::clamp(l.behind / l.step, 0.0, 1.0)));
    l.ui->draw(engine, w, h, l.renderer->mapTexture());
    if (asked.screenshot) l.takeScreenshot(err);
    l.window->swap();
    ++l.drawn;
    l.lastDrawn = ran;
    l.shownScene = engine.sceneName();
    if (!l.firstDrawn) l.reportFirstFrame();
    return Turn::Drawn;
}

int WindowedGame::finish() {
    Loop& l = *loop_;
    std::ostream& err = *l.err;
    if (!l.progress) return l.played;
    int played = l.played;
    // A run whose script failed plays no turns: it runs the frames asked for, as a headless run.
    if (l.progress->loaded() && !l.progress->playable()) l.progress->session().runFrames(l.run.frames.value_or(0));
    if (l.recorder) {
        std::string error;
        if (!l.recorder->finish(error)) {
            err << error << "\n";
            played = 1;
        } else {
            logInfo("The play was recorded in " + l.run.record);
        }
        l.recorder = nullptr;
    }
    const int status = l.progress->finish(played);
    l.router.reset();
    l.sink.reset();
    l.progress.reset();
    l.played = status;
    return status;
}

bool displayAvailable() {
#ifdef __EMSCRIPTEN__
    return true;  // the page's canvas
#else
    return envSet("DISPLAY") || envSet("WAYLAND_DISPLAY") || envSet("SDL_VIDEODRIVER");
#endif
}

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
    int status = 0;
    std::string error;
    if (std::unique_ptr<WindowedGame> game = WindowedGame::open(options, out, err, windowed, status, error)) {
        FramePacer pacer(game->window().refreshRate(), game->window().vsync());
        for (;;) {
            const WindowedGame::Turn turn = game->step();
            if (turn == WindowedGame::Turn::Ended) break;
            if (turn == WindowedGame::Turn::Minimized) {
                // No vsync to pace the loop while nothing is shown.
                std::this_thread::sleep_for(std::chrono::milliseconds(MinimizedPauseMs));
                continue;
            }
            if (turn == WindowedGame::Turn::Drawn) pacer.shown();
            // A test's lockstep runs as fast as it can.
            if (turn == WindowedGame::Turn::Skipped || !windowed.lockstep) pacer.waitNext(game->quiet());
        }
        return game->finish();
    }
    if (error.empty()) return status;
    out << "The game window cannot be opened (" << error << "); " << instead << " instead.\n";
    if (!options.record.empty()) out << "Nothing is recorded without a window.\n";
    logWarning("The game window cannot be opened: " + error);
    return playHeadless(options, out, err);
}

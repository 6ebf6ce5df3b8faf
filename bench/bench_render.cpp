// The renderer on the town at 1280x720, offscreen on Mesa (llvmpipe where there is no GPU): a
// frame of the game's renderer at each quality preset, side by side in the same run with
// its yardsticks, drawn in turns so a busy machine weighs on all alike:
// - the flat reference: the same culled mesh instances at the preset's render scale, drawn
//   with a flat shader (position times model times view-projection, one colour) and
//   stretched onto the screen; what the meshes cost before any shading;
// - the fill floor: one full-screen quad at the preset's render scale, stretched;
// - the old "bare reference" kept for comparison with earlier figures: every instance
//   unculled at full size with the mesh shader's surface code (no shadows, lamps or fog);
// - the default preset (Medium), by a renderer of its own, for the ratio between presets.
// Each frame is waited for, so the real time is the frame's. And the time from nothing to
// the first frame drawn, and the town played in a window (SDL's offscreen driver, where no
// vsync holds the swaps, so the loop's own pacing keeps it to 60 a second): the times between
// shown frames, their mean and 99th percentile. Run under `taskset -c 0,1` for a two-core
// machine.
#include "app/GameComponents.h"
#include "app/GameSession.h"
#include "app/Windowed.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/OffscreenContext.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/Renderer.h"
#include "platform/services/Application.h"
#include "platform/core/Log.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include <unistd.h>

namespace {

constexpr int Width = 1280;
constexpr int Height = 720;
constexpr int WarmUpFrames = 60;
// The heavier town: this many buildings more, in blocks around the player's start.
constexpr int ExtraBuildings = 2000;

struct Town {
    std::unique_ptr<OffscreenContext> context;
    std::unique_ptr<GameSession> session;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<Renderer> medium;      // the default preset's, with its own buffers and shadow map
    std::unique_ptr<Renderer> yardsticks;  // the references' own, so they leave the frames' alone
    std::string problem;

    // The town started, with its first second played; `buildings` more along a grid of
    // streets around the start, three boxes to every round tower.
    bool open(int buildings) {
        setConsoleLogLevel(LogLevel::Error);
        registerAllComponents();
        context = OffscreenContext::create(Width, Height, problem);
        if (!context) return false;
        renderer = std::make_unique<Renderer>();
        medium = std::make_unique<Renderer>();
        yardsticks = std::make_unique<Renderer>();
        if (!renderer->init(problem) || !medium->init(problem) || !yardsticks->init(problem)) return false;
        SessionOptions so;
        so.sceneFolders = GameSession::defaultSceneFolders(VILAREJO_SOURCE_DIR);
        std::vector<std::string> messages;
        session = GameSession::open(so, messages);
        if (!session) return (problem = "no session"), false;
        Application::of(session->engine()).setLauncher(Application::recordOnly());
        if (!session->loadScene("cidade")) return (problem = "the town does not load"), false;
        Engine& engine = session->engine();
        const auto wall = std::make_shared<Material>("bench-wall");
        wall->setColor({0.8f, 0.75f, 0.65f, 1});
        const char* shapes[] = {"cube", "cube", "cube", "cylinder"};
        for (int i = 0; i < buildings; ++i) {
            SceneObject& o = engine.createObject("BenchBuilding" + std::to_string(i));
            const int gx = i % 50, gz = i / 50;
            o.setPosition(Vec3(-400.0f + float(gx) * 16.0f, 5.0f, -320.0f + float(gz) * 16.0f));
            o.setLocalScale(Vec3(8, 10, 8));
            MeshRenderer& r = o.addComponent<MeshRenderer>();
            r.mesh = shapes[i % 4];
            r.sharedMaterials = {wall};
        }
        session->runFrames(WarmUpFrames);
        renderer->afterStep(session->engine());
        medium->afterStep(session->engine());
        yardsticks->afterStep(session->engine());
        return true;
    }
};

// The shipped town (0) or the heavier one; one at a time, as each holds a GL context.
Town& town(int buildings) {
    static Town t;
    static int opened = -1;
    if (opened != buildings) {
        // The renderer and the scene go before the context they draw with.
        t.renderer.reset();
        t.medium.reset();
        t.yardsticks.reset();
        t.session.reset();
        t.context.reset();
        t.open(buildings);
        opened = buildings;
    }
    return t;
}

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

// The CPU time of the whole process (the rasteriser's threads too): the frame's work, which a
// busy machine delays but does not grow as it does the real time.
double processSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + long(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// One round: the preset's frame, then each yardstick, each waited for; the benchmark's own
// time is the preset's frame.
void BM_Preset(benchmark::State& state) {
    Town& t = town(int(state.range(1)));
    if (!t.context || !t.session) return state.SkipWithError(t.problem.c_str());
    Engine& engine = t.session->engine();
    QualitySettings& q = QualitySettings::of(engine);
    const int level = int(state.range(0));
    Renderer* medium = t.medium.get();
    // The buffers of each made before timing.
    q.setLevel(QualitySettings::DefaultLevel);
    medium->draw(engine, Width, Height);
    q.setLevel(level);
    t.renderer->draw(engine, Width, Height);
    t.yardsticks->drawFlatReference(engine, Width, Height);
    t.yardsticks->drawFillFloor(engine, Width, Height);
    t.context->finish();
    double frame = 0, flat = 0, bare = 0, fill = 0, def = 0;
    // Each round's frame over its own flat reference and its own Medium frame: their medians
    // stand less on the rounds a busy machine slowed down than the ratios of the sums do.
    std::vector<double> overFlat, overMedium;
    double frameCpu = 0, mediumCpu = 0;
    for (auto _ : state) {
        double cpu = processSeconds();
        Clock::time_point start = Clock::now();
        t.renderer->draw(engine, Width, Height);
        t.context->finish();
        const double f = seconds(start);
        frameCpu += processSeconds() - cpu;
        frame += f;
        state.SetIterationTime(f);
        start = Clock::now();
        t.yardsticks->drawFlatReference(engine, Width, Height);
        t.context->finish();
        const double fl = seconds(start);
        flat += fl;
        overFlat.push_back(f / fl);
        start = Clock::now();
        t.yardsticks->drawFillFloor(engine, Width, Height);
        t.context->finish();
        fill += seconds(start);
        start = Clock::now();
        t.yardsticks->drawReference(engine, Width, Height);
        t.context->finish();
        bare += seconds(start);
        q.setLevel(QualitySettings::DefaultLevel);
        cpu = processSeconds();
        start = Clock::now();
        medium->draw(engine, Width, Height);
        t.context->finish();
        const double m = seconds(start);
        mediumCpu += processSeconds() - cpu;
        def += m;
        overMedium.push_back(f / m);
        q.setLevel(level);
    }
    const double n = double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["fps"] = n / frame;
    state.counters["flat_ms"] = flat / n * 1e3;
    state.counters["x_flat"] = frame / flat;
    state.counters["fill_ms"] = fill / n * 1e3;
    state.counters["x_fill"] = frame / fill;
    state.counters["old_ref_ms"] = bare / n * 1e3;
    state.counters["x_old_ref"] = frame / bare;
    state.counters["x_medium"] = frame / def;
    state.counters["x_flat_median"] = median(overFlat);
    state.counters["x_medium_median"] = median(overMedium);
    state.counters["cpu_ms"] = frameCpu / n * 1e3;
    state.counters["x_medium_cpu"] = frameCpu / mediumCpu;
    const RenderStats& s = t.renderer->stats();
    state.counters["meshes"] = s.meshesDrawn;
    state.counters["draws"] = s.drawCalls;
    state.counters["programs"] = s.meshPrograms;
    state.SetLabel(QualitySettings::presets()[size_t(level)].name + (s.edgeFilter ? ", edge filter" : ""));
}
BENCHMARK(BM_Preset)
    ->ArgsProduct({benchmark::CreateDenseRange(0, QualitySettings::PresetCount - 1, 1), {0}})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->MinTime(2.0);
// The heavier town: the default preset and the lowest.
BENCHMARK(BM_Preset)
    ->Args({QualitySettings::DefaultLevel, ExtraBuildings})
    ->Args({0, ExtraBuildings})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->MinTime(2.0);

// From no context to the town's first frame finished: the context, the shaders, the scene
// and the first draw (which reads every mesh and texture).
void BM_StartToFirstFrame(benchmark::State& state) {
    setConsoleLogLevel(LogLevel::Error);
    registerAllComponents();
    for (auto _ : state) {
        std::string problem;
        auto context = OffscreenContext::create(Width, Height, problem);
        if (!context) return state.SkipWithError(problem.c_str());
        Renderer renderer;
        if (!renderer.init(problem)) return state.SkipWithError(problem.c_str());
        SessionOptions so;
        so.sceneFolders = GameSession::defaultSceneFolders(VILAREJO_SOURCE_DIR);
        std::vector<std::string> messages;
        auto session = GameSession::open(so, messages);
        Application::of(session->engine()).setLauncher(Application::recordOnly());
        if (!session->loadScene("cidade")) return state.SkipWithError("the town does not load");
        session->runFrames(1);
        renderer.draw(session->engine(), Width, Height);
        context->finish();
    }
}
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// The town in the game's window at a preset, for PacedSeconds after PacingWarmUpFrames drawn
// frames (the first ones compile and load): the times between the frames shown.
constexpr int PacingWarmUpFrames = 120;
constexpr int PacedSeconds = 10;

void BM_TownPacing(benchmark::State& state) {
    setConsoleLogLevel(LogLevel::Error);
    registerAllComponents();
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const int level = int(state.range(0));
    std::vector<double> gaps;
    for (auto _ : state) {
        const std::filesystem::path folder =
            std::filesystem::temp_directory_path() / ("vilarejo-bench-pacing-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        RunOptions o;
        o.scene = "cidade";
        o.save = (folder / "progress.sqlite").string();
        o.frames = uint64_t(PacedSeconds + 4) * 60;
        WindowedOptions w;
        Clock::time_point last{};
        uint64_t lastDrawn = 0;
        w.beforeEvents = [&](GameSession& session, GameWindow&, uint64_t drawn) {
            if (drawn == 0) QualitySettings::of(session.engine()).setLevel(level);
            if (drawn == lastDrawn) return;
            const Clock::time_point now = Clock::now();
            if (drawn > PacingWarmUpFrames) gaps.push_back(std::chrono::duration<double>(now - last).count());
            last = now;
            lastDrawn = drawn;
        };
        std::ostringstream out, err;
        const int status = runWindowed(o, out, err, w);
        std::filesystem::remove_all(folder);
        if (status != 0 || out.str().find("cannot be opened") != std::string::npos)
            return state.SkipWithError(("no window: " + out.str() + err.str()).c_str());
        state.SetIterationTime(PacedSeconds);
    }
    if (gaps.size() < 10) return state.SkipWithError("too few frames drawn");
    // The frames of the last PacedSeconds of the run.
    double sum = 0;
    size_t from = gaps.size();
    while (from > 0 && sum < PacedSeconds) sum += gaps[--from];
    gaps.erase(gaps.begin(), gaps.begin() + long(from));
    std::vector<double> sorted = gaps;
    std::sort(sorted.begin(), sorted.end());
    const double mean = sum / double(gaps.size());
    const double p99 = sorted[std::min(sorted.size() - 1, size_t(double(sorted.size()) * 0.99))];
    state.counters["fps"] = 1 / mean;
    state.counters["mean_ms"] = mean * 1e3;
    state.counters["p99_ms"] = p99 * 1e3;
    state.counters["max_ms"] = sorted.back() * 1e3;
    state.counters["p99_x_mean"] = p99 / mean;
    state.SetLabel(QualitySettings::presets()[size_t(level)].name);
}
BENCHMARK(BM_TownPacing)->Arg(0)->Arg(QualitySettings::DefaultLevel)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();

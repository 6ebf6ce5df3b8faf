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
// the first frame drawn. Run under `taskset -c 0,1` for a two-core machine.
#include "app/GameComponents.h"
#include "app/GameSession.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/OffscreenContext.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/Renderer.h"
#include "platform/services/Application.h"
#include "platform/core/Log.h"

#include <benchmark/benchmark.h>

#include <chrono>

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
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        t.renderer->draw(engine, Width, Height);
        t.context->finish();
        const double f = seconds(start);
        frame += f;
        state.SetIterationTime(f);
        start = Clock::now();
        t.yardsticks->drawFlatReference(engine, Width, Height);
        t.context->finish();
        flat += seconds(start);
        start = Clock::now();
        t.yardsticks->drawFillFloor(engine, Width, Height);
        t.context->finish();
        fill += seconds(start);
        start = Clock::now();
        t.yardsticks->drawReference(engine, Width, Height);
        t.context->finish();
        bare += seconds(start);
        q.setLevel(QualitySettings::DefaultLevel);
        start = Clock::now();
        medium->draw(engine, Width, Height);
        t.context->finish();
        def += seconds(start);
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

}  // namespace

BENCHMARK_MAIN();

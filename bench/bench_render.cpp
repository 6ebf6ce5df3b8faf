// The renderer on the town at 1280x720, offscreen on Mesa (llvmpipe where there is no GPU):
// a frame of the game's renderer at each quality preset, side by side with the bare reference
// (the same mesh instances from the same camera, one instanced draw per mesh and nothing
// else), and the time from nothing to the first frame drawn. Each frame is waited for, so the
// real time is the frame's; the CPU time is the drawing thread's own (building the draw list
// and handing it to the driver). Run under `taskset -c 0,1` for a two-core machine.
#include "app/GameComponents.h"
#include "app/GameSession.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/OffscreenContext.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/Renderer.h"
#include "platform/services/Application.h"
#include "platform/services/Log.h"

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
    std::string problem;

    // The town started, with its first second played; `buildings` more along a grid of
    // streets around the start, three boxes to every round tower.
    bool open(int buildings) {
        setConsoleLogLevel(LogLevel::Error);
        registerAllComponents();
        context = OffscreenContext::create(Width, Height, problem);
        if (!context) return false;
        renderer = std::make_unique<Renderer>();
        if (!renderer->init(problem)) return false;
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
        t.session.reset();
        t.context.reset();
        t.open(buildings);
        opened = buildings;
    }
    return t;
}

void reportFrames(benchmark::State& state) {
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_TownFrame(benchmark::State& state) {
    Town& t = town(int(state.range(1)));
    if (!t.context || !t.session) return state.SkipWithError(t.problem.c_str());
    Engine& engine = t.session->engine();
    QualitySettings::of(engine).setLevel(int(state.range(0)));
    t.renderer->draw(engine, Width, Height);  // the preset's buffers made before timing
    t.context->finish();
    for (auto _ : state) {
        t.renderer->draw(engine, Width, Height);
        t.context->finish();
    }
    const RenderStats& s = t.renderer->stats();
    state.counters["meshes"] = s.meshesDrawn;
    state.counters["culled"] = s.meshesCulled;
    state.counters["draws"] = s.drawCalls;
    state.counters["shadowDraws"] = s.shadowDrawCalls;
    reportFrames(state);
    state.SetLabel(QualitySettings::presets()[size_t(state.range(0))].name);
}
BENCHMARK(BM_TownFrame)
    ->ArgsProduct({benchmark::CreateDenseRange(0, QualitySettings::PresetCount - 1, 1), {0}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_BareReference(benchmark::State& state) {
    Town& t = town(int(state.range(0)));
    if (!t.context || !t.session) return state.SkipWithError(t.problem.c_str());
    for (auto _ : state) {
        t.renderer->drawReference(t.session->engine(), Width, Height);
        t.context->finish();
    }
    reportFrames(state);
}
BENCHMARK(BM_BareReference)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
// The heavier town: the default preset and the lowest beside their reference.
BENCHMARK(BM_TownFrame)
    ->Args({QualitySettings::DefaultLevel, ExtraBuildings})
    ->Args({0, ExtraBuildings})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_BareReference)->Arg(ExtraBuildings)->Unit(benchmark::kMillisecond)->UseRealTime();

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

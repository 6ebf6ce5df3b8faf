// Components by the thousand on one object: a scene of N wheel colliders under one body, of N
// trigger boxes (spread out, or all in one place) on one object, or of N copies of any
// registered kind (BM_ManyOfOneKind/<kind>, filled as tests/support/ManyComponents.h says),
// read, loaded, run for 60 frames and unloaded, for N from 10,000 to 100,000. The time per
// component should stay flat as N grows; all-in-one-place boxes show Bullet's own broadphase,
// whose tree of identical boxes is a list.
#include "app/GameComponents.h"
#include "platform/core/Engine.h"
#include "platform/sceneio/SceneLoader.h"
#include "platform/core/Log.h"
#include "platform/store/ProgressStore.h"
#include "support/ManyComponents.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

enum Kind { Wheels, SpreadTriggers, StackedTriggers, OneKind };

std::string sceneOf(Kind kind, int n) {
    std::string list;
    for (int i = 0; i < n; ++i) {
        if (kind == Wheels)
            list += R"(, {"kind": "WheelCollider"})";
        else if (kind == SpreadTriggers)
            list += std::string(i ? ", " : "") + R"({"kind": "BoxCollider", "isTrigger": true, "center": [)" + std::to_string(i % 300 * 2) +
                    ", 0, " + std::to_string(i / 300 * 2) + "]}";
        else
            list += std::string(i ? ", " : "") + R"({"kind": "BoxCollider", "isTrigger": true})";
    }
    if (kind == Wheels)
        return R"({"scene": "many", "objects": [
            {"id": "g", "name": "Ground", "position": [0, -1, 0], "scale": [100, 1, 100], "components": [{"kind": "BoxCollider"}]},
            {"id": "c", "name": "Car", "position": [0, 0.1, 0], "components": [{"kind": "BoxCollider"})" +
               list + R"(, {"kind": "Rigidbody", "mass": 1000}]}]})";
    return R"({"scene": "many", "objects": [{"id": "t", "name": "T", "components": [)" + list + "]}]}";
}

void cycle(benchmark::State& state, Kind kind, const ComponentTypeBase* type = nullptr) {
    setConsoleLogLevel(LogLevel::Error);
    registerAllComponents();
    const int n = int(state.range(0));
    const std::string text = kind == OneKind ? manyComponentsScene(*type, n) : sceneOf(kind, n);
    const auto store = ProgressStore::inMemory();
    double seconds = 0;
    for (auto _ : state) {
        const auto started = std::chrono::steady_clock::now();
        std::vector<std::string> errors;
        auto scene = std::make_shared<LoadedScene>(std::move(*SceneLoader::readText(text, "many", errors)));
        auto engine = std::make_unique<Engine>(*store, 1);
        engine->setFrameEnd([s = store.get()] { s->commit(); });
        engine->setSceneBuilder([scene](const std::string&) -> std::optional<PreparedScene> {
            return PreparedScene{scene->buildIndex(), [scene](Engine& e) { scene->build(e); }};
        });
        engine->loadSceneNow("many");
        for (int f = 0; f < 60; ++f) engine->runFrame(1.0f / 60.0f);
        engine.reset();  // the scene unloads with its engine
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    }
    state.counters["us_per_component"] = seconds / double(state.iterations()) / double(n) * 1e6;
}

void BM_WheelsUnderOneBody(benchmark::State& s) { cycle(s, Wheels); }
void BM_SpreadTriggerBoxesOnOneObject(benchmark::State& s) { cycle(s, SpreadTriggers); }
void BM_StackedTriggerBoxesOnOneObject(benchmark::State& s) { cycle(s, StackedTriggers); }

BENCHMARK(BM_WheelsUnderOneBody)->Arg(10000)->Arg(20000)->Arg(40000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SpreadTriggerBoxesOnOneObject)->Arg(10000)->Arg(20000)->Arg(40000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_StackedTriggerBoxesOnOneObject)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    registerAllComponents();
    for (const auto& t : ComponentRegistry::global().types())
        benchmark::RegisterBenchmark(("BM_ManyOfOneKind/" + t->kind()).c_str(),
                                     [type = t.get()](benchmark::State& s) { cycle(s, OneKind, type); })
            ->Arg(10000)
            ->Arg(20000)
            ->Arg(100000)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}

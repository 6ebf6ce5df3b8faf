// The cost of a frame of the real town (scenes/cidade.json with its own car templates,
// waypoints, traffic lights, sounds and spawners), as shipped and with its traffic raised to
// 50 to 3,200 cars driving one-way loops that never cross, on a ground of their own north of
// the town, so that the traffic keeps moving (the share of cars moving is reported). Each frame
// is measured beside the matched bare-Bullet reference (support/MatchedBullet.h: the same
// shapes, filters, rays and steps in a world of its own, the cars' current poses copied in),
// in the same run; the heap allocations a frame makes and the peak memory are counted.
#include "app/GameSession.h"
#include "platform/audio/SoundLibrary.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BulletAccess.h"
#include "platform/core/Log.h"
#include "support/CountingAllocator.h"
#include "support/MatchedBullet.h"
#include "traffic/AIVehicle.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr float FrameTime = 1.0f / 60;
// Frames run before measuring: every car has started, its sounds play, its first waypoint
// zones have been met, and the frame's buffers have reached their size.
constexpr int WarmUpFrames = 300;
// The loops: squares about this centre (x, z), the smallest this far from it to each side, each
// next one this much wider, so that two loops' lanes lie 6 m apart and a car's side rays
// (under 2 m to the side) never meet the next loop's cars.
constexpr float LoopsCentre[] = {0, 1600};
constexpr float SmallestHalfSide = 40;
constexpr float LoopStep = 6;
// Metres of loop a car has at least, so that every loop keeps moving.
constexpr float LaneMetresPerCar = 14;

// The scenes and sounds: this tree's, or another checkout's (VILAREJO_BENCH_DATA), so that two
// builds can be measured on the same town.
fs::path dataRoot() {
    const char* other = std::getenv("VILAREJO_BENCH_DATA");
    return other && *other ? fs::path(other) : fs::path(VILAREJO_SOURCE_DIR);
}

struct Lane {
    std::vector<std::pair<float, float>> corners;  // x, z
    std::vector<std::string> ids;
    float length = 0;
};

// As many loops as `cars` need, driven anticlockwise seen from above.
std::vector<Lane> lanes(int cars) {
    std::vector<Lane> out;
    float total = 0;
    for (int k = 0; total < float(cars) * LaneMetresPerCar || out.empty(); ++k) {
        const float h = SmallestHalfSide + LoopStep * float(k), cx = LoopsCentre[0], cz = LoopsCentre[1];
        Lane l;
        l.corners = {{cx - h, cz - h}, {cx + h, cz - h}, {cx + h, cz + h}, {cx - h, cz + h}};
        l.length = 8 * h;
        total += l.length;
        out.push_back(std::move(l));
    }
    return out;
}

// The town as shipped, with its spawners held back (their limit reached), and the loops'
// waypoints and their ground added, so that the benchmark places exactly the cars it asks for.
nlohmann::json townVariant(std::vector<Lane>& ls) {
    std::ifstream in(dataRoot() / "scenes" / "cidade.json");
    nlohmann::json scene = nlohmann::json::parse(in);
    const float reach = SmallestHalfSide + LoopStep * float(ls.size()) + 20, cx = LoopsCentre[0], cz = LoopsCentre[1];
    nlohmann::json rings = {{"id", "bench-rings"}, {"name", "BenchRings"}, {"children", nlohmann::json::array()}};
    rings["children"].push_back(
        {{"id", "bench-ground"},
         {"name", "BenchGround"},
         {"tag", "Pista"},
         {"components",
          {{{"kind", "MeshCollider"},
            {"vertices",
             {{cx - reach, 0, cz - reach}, {cx + reach, 0, cz - reach}, {cx + reach, 0, cz + reach}, {cx - reach, 0, cz + reach}}},
            {"triangles", {0, 2, 1, 0, 3, 2}}}}}});
    for (size_t r = 0; r < ls.size(); ++r) {
        Lane& l = ls[r];
        for (size_t c = 0; c < l.corners.size(); ++c) l.ids.push_back("ring" + std::to_string(r) + "-" + std::to_string(c));
        for (size_t c = 0; c < l.corners.size(); ++c) {
            const auto [x, z] = l.corners[c];
            rings["children"].push_back({{"id", l.ids[c]},
                                         {"name", "W" + l.ids[c]},
                                         {"layer", 2},
                                         {"position", {x, 0, z}},
                                         {"components",
                                          {{{"kind", "BoxCollider"}, {"isTrigger", true}, {"size", {6, 4, 6}}},
                                           {{"kind", "AIWaypoint"}, {"nextWaypoint", {l.ids[(c + 1) % l.corners.size()]}}}}}});
        }
    }
    scene["objects"].push_back(rings);
    for (nlohmann::json& o : scene["objects"])
        if (o.value("id", "") == "traffic")
            for (nlohmann::json& c : o["components"])
                if (c["kind"] == "AIController") c["maxVehicles"] = 0;
    return scene;
}

// The process's resident memory now and at its peak, in MB.
std::pair<double, double> residentMB() {
    std::ifstream in("/proc/self/status");
    std::string line;
    double now = 0, peak = 0;
    while (std::getline(in, line)) {
        if (line.rfind("VmRSS:", 0) == 0) now = std::atof(line.c_str() + 6) / 1024;
        if (line.rfind("VmHWM:", 0) == 0) peak = std::atof(line.c_str() + 6) / 1024;
    }
    return {now, peak};
}

struct Town {
    fs::path folder;
    std::unique_ptr<GameSession> session;
};

// cars < 0: the town exactly as shipped.
Town openTown(benchmark::State& state, int cars) {
    setConsoleLogLevel(LogLevel::Error);
    Town t;
    t.folder = fs::temp_directory_path() / ("vilarejo-bench-town-" + std::to_string(::getpid()));
    fs::create_directories(t.folder);
    const fs::path root = dataRoot();
    SoundLibrary::global().setFolder(root / "assets" / "sounds");
    std::vector<Lane> ls = lanes(std::max(cars, 1));
    SessionOptions o;
    o.savePath = t.folder / "save.sqlite";
    o.sceneFolders = GameSession::defaultSceneFolders(root);
    if (cars >= 0) {
        std::ofstream(t.folder / "cidade.json") << townVariant(ls).dump();
        o.sceneFolders.insert(o.sceneFolders.begin(), t.folder);
    }
    std::vector<std::string> messages;
    t.session = GameSession::open(o, messages);
    if (!t.session || !t.session->loadScene("cidade")) {
        state.SkipWithError("the town did not load");
        t.session.reset();
        return t;
    }
    Engine& engine = t.session->engine();
    if (cars > 0) {
        std::vector<const SceneObject*> templates;
        for (SceneObject* so : engine.allObjects())
            if (so->isTemplate() && so->getComponent<AIVehicle>()) templates.push_back(so);
        float total = 0;
        for (const Lane& l : ls) total += l.length;
        const float spacing = total / float(cars);
        // Evenly along all the rings together, so that exactly `cars` stand on them.
        size_t lane = 0;
        float laneStart = 0;
        for (int placed = 0; placed < cars; ++placed) {
            const float s = (float(placed) + 0.5f) * spacing;
            while (lane + 1 < ls.size() && s >= laneStart + ls[lane].length) laneStart += ls[lane++].length;
            const Lane& l = ls[lane];
            // Find the edge the car stands on, and head for its far corner.
            float along = s - laneStart;
            size_t edge = 0;
            for (;; ++edge) {
                const auto [ax, az] = l.corners[edge];
                const auto [bx, bz] = l.corners[(edge + 1) % 4];
                const float len = std::abs(bx - ax) + std::abs(bz - az);
                if (along < len || edge == 3) break;
                along -= len;
            }
            const auto [ax, az] = l.corners[edge];
            const auto [bx, bz] = l.corners[(edge + 1) % 4];
            const float len = std::abs(bx - ax) + std::abs(bz - az);
            const float dx = (bx - ax) / len, dz = (bz - az) / len;
            const Vec3 at(ax + dx * along, 0, az + dz * along);
            const Quat heading = math::euler({0, std::atan2(dx, dz) * 180 / float(M_PI), 0});
            SceneObject* car = engine.instantiate(*templates[size_t(placed) % templates.size()], at, heading);
            if (auto* ai = car ? car->getComponent<AIVehicle>() : nullptr) {
                ai->distanceToDestroy = 100000;
                ai->LookAt = engine.findById(l.ids[(edge + 1) % 4])->ref();
            }
        }
    }
    for (int i = 0; i < WarmUpFrames; ++i) engine.runFrame(FrameTime);
    return t;
}

// The measured frame, a function of its own so that a profiler can be told to count it alone
// (valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*measuredFrame*').
[[gnu::noinline]] void measuredFrame(Engine& engine) { engine.runFrame(FrameTime); }

// Arg: the cars placed; -1 is the town as shipped. The benchmark's time is the frame's.
void TownFrame(benchmark::State& state) {
    const int cars = int(state.range(0));
    const double rssBefore = residentMB().first;
    Town t = openTown(state, cars);
    if (!t.session) return;
    Engine& engine = t.session->engine();
    MatchedBullet matched;
    // Set to profile the game's frame alone: the reference is neither mirrored nor run.
    const bool gameOnly = std::getenv("VILAREJO_BENCH_GAME_ONLY") != nullptr;
    std::vector<AIVehicle*> driving = engine.findComponents<AIVehicle>();
    using Clock = std::chrono::steady_clock;
    double frameSeconds = 0, bulletSeconds = 0, moving = 0, counted = 0, sensorRays = 0;
    uint64_t frameAllocations = 0, frames = 0;
    for (auto _ : state) {
        const uint64_t stepsBefore = engine.time().fixedStepCount;
        const uint64_t before = heapAllocations();
        const auto t0 = Clock::now();
        measuredFrame(engine);
        const auto t1 = Clock::now();
        frameAllocations += heapAllocations() - before;
        // Untimed: the reference takes the world and the cars as the game left them.
        if (frames % 60 == 0) driving = engine.findComponents<AIVehicle>();
        for (const AIVehicle* v : driving) moving += v->currentVelocity() > 0 ? 1 : 0;
        counted += double(driving.size());
        if (!gameOnly) matched.mirror(engine);
        const auto t2 = Clock::now();
        if (!gameOnly) matched.frame(int(engine.time().fixedStepCount - stepsBefore), engine.time().fixedDeltaTime);
        const auto t3 = Clock::now();
        sensorRays += matched.raysPerCar();
        const double f = std::chrono::duration<double>(t1 - t0).count();
        frameSeconds += f;
        bulletSeconds += std::chrono::duration<double>(t3 - t2).count();
        state.SetIterationTime(f);
        ++frames;
    }
    const double n = double(std::max<uint64_t>(frames, 1));
    const auto [rss, peak] = residentMB();
    state.counters["cars"] = double(driving.size());
    state.counters["cars_at_end"] = double(engine.findComponents<AIVehicle>().size());
    state.counters["moving"] = counted > 0 ? moving / counted : 0;
    state.counters["frame_ms"] = frameSeconds / n * 1e3;
    state.counters["us_per_car"] = cars > 0 ? frameSeconds / n * 1e6 / double(cars) : 0;
    state.counters["matched_ms"] = bulletSeconds / n * 1e3;
    state.counters["x_matched"] = bulletSeconds > 0 ? frameSeconds / bulletSeconds : 0;
    state.counters["rays_per_car"] = sensorRays / n;
    state.counters["allocs_per_frame"] = double(frameAllocations) / n;
    state.counters["rss_mb"] = rss;
    state.counters["peak_mb"] = peak;
    state.counters["added_mb"] = rss - rssBefore;
    t.session.reset();
    fs::remove_all(t.folder);
}

// Folds the bits of every object's place and turn into a running hash.
uint64_t traceFrame(Engine& engine, uint64_t h) {
    const auto fold = [&](const void* data, size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) h = (h ^ bytes[i]) * 1099511628211u;
    };
    for (SceneObject* so : engine.allObjects()) {
        const Vec3 p = so->position();
        const Quat q = so->rotation();
        fold(&p, sizeof p);
        fold(&q, sizeof q);
    }
    return h;
}

// Not a timing: where the cars and their sounds are after 20.6 s of the town (200 cars, or the
// town as shipped), as sums, and a hash of every object's place on every frame, so that two
// builds can be compared for doing exactly the same.
void TownFingerprint(benchmark::State& state) {
    Town t = openTown(state, int(state.range(0)));
    if (!t.session) return;
    Engine& engine = t.session->engine();
    for (auto _ : state) benchmark::DoNotOptimize(engine);
    uint64_t trace = 14695981039346656037u;
    for (int i = 0; i < 937; ++i) {
        engine.runFrame(FrameTime);
        trace = traceFrame(engine, trace);
    }
    double x = 0, z = 0, heard = 0, playing = 0;
    for (AIVehicle* v : engine.findComponents<AIVehicle>()) {
        x += double(v->object().position().x);
        z += double(v->object().position().z);
    }
    for (SoundSource* s : engine.findComponents<SoundSource>()) {
        playing += s->isPlaying() ? 1 : 0;
        heard += s->playbackPosition();
    }
    char label[240];
    std::snprintf(label, sizeof label, "x %.9g z %.9g playing %g positions %.9g errors %llu trace %016llx", x, z, playing, heard,
                  static_cast<unsigned long long>(engine.errorCount()), static_cast<unsigned long long>(trace));
    state.SetLabel(label);
    t.session.reset();
    fs::remove_all(t.folder);
}

}  // namespace

BENCHMARK(TownFrame)
    ->Arg(-1)
    ->Arg(50)
    ->Arg(200)
    ->Arg(800)
    ->Arg(1600)
    ->Arg(3200)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

BENCHMARK(TownFingerprint)->Arg(-1)->Arg(200)->Iterations(1);

BENCHMARK_MAIN();

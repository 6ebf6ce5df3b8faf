// The cost of one simulation frame of town traffic (physics step, traffic components, zones)
// for 50, 200 and 800 vehicles among a few thousand static colliders, per vehicle and in
// total, beside the old, unmatched bare-Bullet reference (support/BareBullet.h: it does more
// than the game asks of Bullet; bench_town measures against the matched one).
#include "app/GameSession.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BulletAccess.h"
#include "platform/core/Log.h"
#include "support/BareBullet.h"
#include "traffic/AIVehicle.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr int Blocks = 20;       // a 20 × 20 grid of town blocks
constexpr float BlockSize = 50;  // metres between street centres
constexpr int BuildingsPerBlock = 6;
constexpr int Zones = 40;
constexpr float FrameTime = 0.02f;  // one physics step per frame

std::string townScene(int vehicles) {
    std::ostringstream s;
    const float extent = Blocks * BlockSize;
    s << R"({"scene": "town", "objects": [)";
    // The road surface: one quad per block.
    s << R"({"id": "road", "name": "Road", "tag": "Pista", "components": [{"kind": "MeshCollider", "vertices": [)";
    for (int z = 0; z <= Blocks; ++z)
        for (int x = 0; x <= Blocks; ++x) s << (x || z ? "," : "") << "[" << x * BlockSize << ",0," << z * BlockSize << "]";
    s << R"(], "triangles": [)";
    bool first = true;
    for (int z = 0; z < Blocks; ++z)
        for (int x = 0; x < Blocks; ++x) {
            const int a = z * (Blocks + 1) + x, b = a + 1, c = a + Blocks + 1, d = c + 1;
            s << (first ? "" : ",") << a << "," << c << "," << b << "," << b << "," << c << "," << d;
            first = false;
        }
    s << "]}]}";
    // Buildings inside the blocks, clear of the streets.
    int id = 0;
    for (int z = 0; z < Blocks; ++z)
        for (int x = 0; x < Blocks; ++x)
            for (int k = 0; k < BuildingsPerBlock; ++k) {
                const float bx = x * BlockSize + 14 + float(k % 3) * 11, bz = z * BlockSize + 17 + float(k / 3) * 16;
                s << R"(,{"id": "b)" << id << R"(", "name": "B)" << id << R"(", "position": [)" << bx << ",4," << bz
                  << R"(], "components": [{"kind": "BoxCollider", "size": [8, 8, 8]}]})";
                ++id;
            }
    // Trigger zones along the streets the cars drive.
    for (int i = 0; i < Zones; ++i)
        s << R"(,{"id": "z)" << i << R"(", "name": "Z)" << i << R"(", "layer": 2, "position": [)" << float(i % 10) * 90 + 40 << ",1,"
          << float(i / 10) * BlockSize << R"(], "components": [{"kind": "BoxCollider", "isTrigger": true, "size": [6, 4, 10]}]})";
    s << R"(,{"id": "player", "name": "Player", "tag": "Player", "position": [)" << extent / 2 << ",0," << extent / 2 << "]}";
    s << R"(,{"id": "far", "name": "Far", "position": [100000, 0, 0]})";
    // Cars in lanes along the east-west streets, 15 m apart, all heading east.
    const int perStreet = int(extent / 15) - 2;
    for (int i = 0; i < vehicles; ++i) {
        const int street = i / perStreet, slot = i % perStreet;
        const float lane = (street % 2 == 0 ? -1.5f : 1.5f);
        s << R"(,{"id": "c)" << i << R"(", "name": "C)" << i << R"(", "tag": "AI", "layer": 9, "position": [)" << slot * 15 + 5 << ",0,"
          << float(street / 2) * BlockSize + lane << R"(], "rotation": [0, 90, 0], "components": [)"
          << R"({"kind": "BoxCollider", "size": [2, 1.5, 4], "center": [0, 0.75, 0]}, {"kind": "Rigidbody", "isKinematic": true},)"
          << R"({"kind": "AIVehicle", "LookAt": "far", "distanceToDestroy": 1000000, "maxVelocity": 40, "sensorStartPosition": "s)" << i
          << R"(", "ObjstacleLayer": 512}], "children": [{"id": "s)" << i << R"(", "name": "S", "position": [0, 0.75, 2.3]}]})";
    }
    s << "]}";
    return s.str();
}

std::unique_ptr<GameSession> openTown(benchmark::State& state, int vehicles, fs::path& folder) {
    setConsoleLogLevel(LogLevel::Error);
    folder = fs::temp_directory_path() / ("vilarejo-bench-traffic-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    std::ofstream(folder / "town.json") << townScene(vehicles);
    SessionOptions o;
    o.savePath = folder / "save.sqlite";
    o.sceneFolders = {folder};
    std::vector<std::string> messages;
    auto session = GameSession::open(o, messages);
    if (!session || !session->loadScene("town")) {
        state.SkipWithError("the town scene did not load");
        return nullptr;
    }
    session->engine().runFrame(FrameTime);
    return session;
}

void TrafficFrame(benchmark::State& state) {
    const int vehicles = int(state.range(0));
    fs::path folder;
    auto session = openTown(state, vehicles, folder);
    if (!session) return;
    for (auto _ : state) session->engine().runFrame(FrameTime);
    state.counters["vehicles"] = vehicles;
    state.counters["us_per_vehicle"] =
        benchmark::Counter(double(vehicles) * double(state.iterations()) / 1e6, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    session.reset();
    fs::remove_all(folder);
}

// What Bullet itself does in such a frame: a ground ray and the three sensor rays of a car on
// a clear street (straight, 22 degrees right and left), and one step of the world.
void BareBulletFrame(benchmark::State& state) {
    const int vehicles = int(state.range(0));
    fs::path folder;
    auto session = openTown(state, vehicles, folder);
    if (!session) return;
    btDiscreteDynamicsWorld& world = physics::bulletWorld(*PhysicsWorld::of(session->engine()));
    BareCars cars;
    for (AIVehicle* v : session->engine().findComponents<AIVehicle>()) {
        const Vec3 p = v->object().position(), f = v->object().forward();
        cars.push_back({btVector3(p.x, p.y, p.z), btVector3(f.x, f.y, f.z)});
    }
    for (auto _ : state) bareBulletFrame(world, cars, FrameTime);
    state.counters["vehicles"] = vehicles;
    session.reset();
    fs::remove_all(folder);
}

}  // namespace

BENCHMARK(TrafficFrame)->Arg(50)->Arg(200)->Arg(800)->Unit(benchmark::kMicrosecond);
BENCHMARK(BareBulletFrame)->Arg(50)->Arg(200)->Arg(800)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();

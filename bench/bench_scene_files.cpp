// Scene files of a 100,000-waypoint GPS graph (a 400 x 250 street grid, every waypoint an object
// of its own with the graph's points baked beside them, 65 MB): the bare parse of the text, the
// loader's read and checks, and the whole bake (`vilarejo bake`: read, build, regenerate the
// points, write back), each on the same file. The bake's time beyond the loader's read is the
// build of 100,000 objects, their teardown and the writing.
#include "app/GameComponents.h"
#include "navigation/GPS.h"
#include "platform/core/JsonText.h"
#include "platform/editor/SceneFieldRewrite.h"
#include "platform/sceneio/SceneLoader.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr int Width = 400, Height = 250;

std::string gridScene() {
    std::string kids, points;
    const auto id = [](int x, int z) { return "\"p" + std::to_string(z * Width + x) + "\""; };
    for (int z = 0; z < Height; ++z)
        for (int x = 0; x < Width; ++x) {
            const int i = z * Width + x;
            std::string ids, nodes;
            const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
            for (const auto& s : steps) {
                const int X = x + s[0], Z = z + s[1];
                if (X < 0 || X >= Width || Z < 0 || Z >= Height) continue;
                ids += (ids.empty() ? "" : ", ") + id(X, Z);
                nodes += (nodes.empty() ? "" : ", ") + std::to_string(Z * Width + X);
            }
            const std::string at = "[" + std::to_string(x * 10) + ", 0, " + std::to_string(z * 10) + "]";
            kids += std::string(i ? ",\n" : "") + "{\"id\": " + id(x, z) + ", \"name\": \"P" + std::to_string(i) +
                    "\", \"position\": " + at + ", \"components\": [{\"kind\": \"PointEdit\", \"neighbours\": [" + ids +
                    "], \"position\": " + at + ", \"weight\": 0, \"index\": " + std::to_string(i) + "}]}";
            points +=
                std::string(i ? ",\n" : "") + "{\"origin\": 0, \"neighbours\": [" + nodes + "], \"position\": " + at + ", \"weight\": 0}";
        }
    return "{\"format\": 1, \"scene\": \"grid\", \"objects\": [\n{\"id\": \"player\", \"name\": \"Player\"},\n"
           "{\"id\": \"icon\", \"name\": \"Icon\"},\n"
           "{\"id\": \"town\", \"name\": \"Town\", \"components\": [{\"kind\": \"GPS\", \"playerReal\": \"player\", "
           "\"playerIcone\": \"icon\", \"points\": [\n" +
           points + "]}],\n\"children\": [\n" + kids + "]}]}\n";
}

struct SceneFile {
    fs::path path;
    std::string text;
    SceneFile() {
        registerAllComponents();
        path = fs::temp_directory_path() / ("vilarejo-bench-grid-" + std::to_string(::getpid()) + ".json");
        std::ofstream(path, std::ios::binary) << gridScene();
        // Baked once, so that every run reads the file the bake writes.
        std::vector<std::string> errors;
        if (regenerateSceneField(
                path, "GPS", "points", [](Component& c, std::vector<std::string>& p) { return static_cast<GPS&>(c).LoadGPSData(&p); },
                errors) != 1) {
            for (const std::string& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
            std::abort();
        }
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        text = s.str();
    }
    ~SceneFile() {
        std::error_code ec;
        fs::remove(path, ec);
    }
};

SceneFile& grid() {
    static SceneFile file;
    return file;
}

void BareParse(benchmark::State& state) {
    const std::string& text = grid().text;
    for (auto _ : state) benchmark::DoNotOptimize(readOrderedJsonText(text).ok());
    state.counters["MB"] = double(text.size()) / 1e6;
}

void LoaderRead(benchmark::State& state) {
    const std::string& text = grid().text;
    for (auto _ : state) {
        std::vector<std::string> errors;
        benchmark::DoNotOptimize(SceneLoader::readText(text, "grid", errors).has_value());
    }
}

void Bake(benchmark::State& state) {
    const fs::path& path = grid().path;
    for (auto _ : state) {
        std::vector<std::string> errors;
        const int baked = regenerateSceneField(
            path, "GPS", "points", [](Component& c, std::vector<std::string>& p) { return static_cast<GPS&>(c).LoadGPSData(&p); }, errors);
        if (baked != 1) state.SkipWithError("the bake failed");
    }
}

}  // namespace

BENCHMARK(BareParse)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(LoaderRead)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Bake)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();

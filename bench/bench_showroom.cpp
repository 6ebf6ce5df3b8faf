// The cost of one frame of the showroom scene (the money display and the showroom write their
// sixteen keys every frame; unchanged values must cost no store commit).
#include "app/GameSession.h"
#include "platform/core/Log.h"
#include "platform/store/ProgressStore.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

static void ShowroomFrame(benchmark::State& state) {
    setConsoleLogLevel(LogLevel::Error);
    const fs::path save = fs::temp_directory_path() / ("vilarejo-bench-showroom-" + std::to_string(::getpid()) + ".sqlite");
    fs::remove(save);
    SessionOptions o;
    o.savePath = save;
    o.sceneFolders = {fs::path(VILAREJO_SOURCE_DIR) / "scenes"};
    std::vector<std::string> messages;
    auto session = GameSession::open(o, messages);
    if (!session || !session->loadScene("showroom")) {
        state.SkipWithError("the showroom scene did not load");
        return;
    }
    session->runFrames(3);  // seeding done
    const uint64_t commitsBefore = session->store().commitCount();
    for (auto _ : state) session->engine().runFrame(session->frameTime());
    state.counters["store_commits_per_frame"] = double(session->store().commitCount() - commitsBefore) / double(state.iterations());
    session.reset();
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(save.string() + suffix);
}
BENCHMARK(ShowroomFrame)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();

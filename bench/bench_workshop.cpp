// The cost of one frame of the workshop scene, where the wheel shop rewrites 76 wheel models,
// the selector 56, the sound shop six boxes, the paint sliders look their shader up by name,
// and the suspension sliders rewrite six wheels; and the cost of one paging press. Unchanged
// choices must cost no store commit.
#include "app/GameSession.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Log.h"
#include "platform/store/ProgressStore.h"
#include "platform/ui/Button.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

struct Workshop {
    fs::path save;
    std::unique_ptr<GameSession> session;

    explicit Workshop(const char* name) {
        setConsoleLogLevel(LogLevel::Error);
        save = fs::temp_directory_path() / ("vilarejo-bench-" + std::string(name) + "-" + std::to_string(::getpid()) + ".sqlite");
        fs::remove(save);
        SessionOptions o;
        o.savePath = save;
        o.sceneFolders = {fs::path(VILAREJO_SOURCE_DIR) / "tests" / "scenes"};
        std::vector<std::string> messages;
        session = GameSession::open(o, messages);
        if (session && !session->loadScene("workshop")) session.reset();
        if (session) session->runFrames(3);  // seeding done
    }
    ~Workshop() {
        session.reset();
        for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(save.string() + suffix);
    }
};

}  // namespace

static void WorkshopFrame(benchmark::State& state) {
    Workshop w("workshop-frame");
    if (!w.session) {
        state.SkipWithError("the workshop scene did not load");
        return;
    }
    const uint64_t commitsBefore = w.session->store().commitCount();
    for (auto _ : state) w.session->engine().runFrame(w.session->frameTime());
    state.counters["store_commits_per_frame"] = double(w.session->store().commitCount() - commitsBefore) / double(state.iterations());
}
BENCHMARK(WorkshopFrame)->Unit(benchmark::kMicrosecond);

// A motorbike part press and the frame after it: shows the variant and stores the key.
static void MotoPartPressAndFrame(benchmark::State& state) {
    Workshop w("workshop-press");
    if (!w.session) {
        state.SkipWithError("the workshop scene did not load");
        return;
    }
    Engine& e = w.session->engine();
    Button* next = e.findByPath("UI/MotoWorkshop/Tail/Next")->getComponent<Button>();
    Button* previous = e.findByPath("UI/MotoWorkshop/Tail/Previous")->getComponent<Button>();
    bool forward = true;
    for (auto _ : state) {
        // Next from 0 and previous from 1: each press is a real change, stored at the frame.
        (forward ? next : previous)->click();
        forward = !forward;
        e.runFrame(w.session->frameTime());
    }
}
BENCHMARK(MotoPartPressAndFrame)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();

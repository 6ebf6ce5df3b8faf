// The bass speaker's analysis on the gadgets scene, with the constructed values (100 bands,
// up to 200 spectrum reads a frame): its cost per frame, and that it allocates nothing once
// started. Each iteration first plays one frame (untimed) so the source has new samples and
// the first read of the analysis computes a fresh spectrum, as in the game.
#include "app/GameSession.h"
#include "gadgets/SomGraveObj.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "support/CountingAllocator.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Reaches the speaker's late-frame hook, which the engine alone calls in the game.
struct BassProbe : SomGraveObj {
    static void analyse(SomGraveObj& s) { (s.*(&BassProbe::onLateFrame))(); }
};

// The gadgets scene, started, with the music having filled the spectrum's window; nothing
// (and the benchmark skipped) when it does not load.
std::unique_ptr<GameSession> startedGadgetsScene(benchmark::State& state) {
    setConsoleLogLevel(LogLevel::Error);
    SessionOptions o;
    o.sceneFolders = {fs::path(VILAREJO_SOURCE_DIR) / "tests" / "scenes"};
    std::vector<std::string> messages;
    auto session = GameSession::open(o, messages);
    if (!session || !session->loadScene("gadgets")) {
        state.SkipWithError("the gadgets scene did not load");
        return nullptr;
    }
    session->runFrames(10);
    return session;
}

void BassAnalysis(benchmark::State& state) {
    auto session = startedGadgetsScene(state);
    if (!session) return;
    SomGraveObj* bass = session->engine().findComponent<SomGraveObj>();
    if (!bass) {
        state.SkipWithError("no speaker in the gadgets scene");
        return;
    }
    uint64_t allocated = 0;
    for (auto _ : state) {
        state.PauseTiming();
        session->engine().runFrame(session->frameTime());
        const uint64_t before = heapAllocations();
        state.ResumeTiming();
        BassProbe::analyse(*bass);
        benchmark::DoNotOptimize(bass->volume);
        allocated += heapAllocations() - before;
    }
    state.counters["allocations_per_frame"] = double(allocated) / double(state.iterations());
    state.counters["freq_hz"] = bass->freq;
    if (allocated != 0) state.SkipWithError("the analysis allocated after start");
}
BENCHMARK(BassAnalysis)->Unit(benchmark::kMicrosecond);

// A whole frame of the gadgets scene, for scale.
void GadgetsFrame(benchmark::State& state) {
    auto session = startedGadgetsScene(state);
    if (!session) return;
    for (auto _ : state) session->engine().runFrame(session->frameTime());
}
BENCHMARK(GadgetsFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

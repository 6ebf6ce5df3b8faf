// What the headless summary costs a frame of the town: a frame with the money ledger watching
// every piece of component code beside the same frame without it, and the percentile of a
// long run's frame times.
#include "app/FrameTimes.h"
#include "app/GameSession.h"
#include "app/MoneyLedger.h"
#include "state/DataGame.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// A second of the town first, so that traffic has spawned and every start hook has run.
constexpr uint64_t WarmUpFrames = 60;

std::unique_ptr<GameSession> openTown() {
    SessionOptions o;
    o.sceneFolders = GameSession::defaultSceneFolders(VILAREJO_SOURCE_DIR);
    std::vector<std::string> messages;
    std::unique_ptr<GameSession> s = GameSession::open(o, messages);
    if (!s || !s->loadScene("cidade")) return nullptr;
    s->runFrames(WarmUpFrames);
    return s;
}

// Counts the pieces of component code a frame runs, which is what the ledger is told about.
struct CodeCounter : CodeObserver {
    uint64_t pieces = 0;
    void entering(const Component*, const char*) override { ++pieces; }
    void leaving(const Component*, const char*) override {}
};

void BM_TownFrame(benchmark::State& state) {
    const bool watched = state.range(0) != 0;
    std::unique_ptr<GameSession> s = openTown();
    if (!s) {
        state.SkipWithError("the town did not load");
        return;
    }
    MoneyLedger ledger(DataGame::Result);
    if (watched) s->engine().setCodeObserver(&ledger);
    for (auto _ : state) s->runFrames(1);
    CodeCounter counter;
    s->engine().setCodeObserver(&counter);
    s->runFrames(1);
    state.counters["code pieces per frame"] = double(counter.pieces);
    s->engine().setCodeObserver(nullptr);
    state.SetLabel(watched ? "with the money ledger" : "without");
}
BENCHMARK(BM_TownFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// An hour at 60 frames a second.
void BM_PercentileOfAnHour(benchmark::State& state) {
    FrameTimes t;
    for (int i = 0; i < 216000; ++i) t.add(double((i * 7919) % 1000) * 1e-3);
    for (auto _ : state) benchmark::DoNotOptimize(t.percentile(99));
}
BENCHMARK(BM_PercentileOfAnHour)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// The app shell's per-frame costs: the connectivity gate asks for reachability every frame
// (one non-blocking read of the kernel's link and address notices; the interfaces themselves
// are asked only after a change), and the offline advertising SDK runs its callbacks and
// countdown after the late-frame hooks.
#include "app/GameComponents.h"
#include "platform/ads/OfflineAdSdk.h"
#include "platform/services/Application.h"
#include "platform/services/NetworkWatch.h"
#include "platform/store/ProgressStore.h"

#include <benchmark/benchmark.h>

namespace {

// One look at the machine's interfaces: what the gate would pay every frame without the watch,
// and pays once after each change.
void BM_SystemReachabilityProbe(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(systemNetworkReachable());
}
BENCHMARK(BM_SystemReachabilityProbe);

// What the gate pays in a frame: the engine's answer, current at every question.
void BM_GateReachability(benchmark::State& state) {
    registerAllComponents();
    auto store = ProgressStore::inMemory();
    Engine engine(*store);
    Application& app = Application::of(engine);
    for (auto _ : state) benchmark::DoNotOptimize(app.networkReachable());
    NetworkWatch probe(systemNetworkReachable);
    state.SetLabel(probe.watching() ? "watching the kernel's notices" : "no notices here: every question probes");
}
BENCHMARK(BM_GateReachability);

// A frame with a rewarded advert on screen and loads in flight.
void BM_FrameWithAnAdvertShowing(benchmark::State& state) {
    registerAllComponents();
    auto store = ProgressStore::inMemory();
    Engine engine(*store);
    engine.setFrameEnd([&store] { store->commit(); });
    OfflineAdSdk& sdk = *OfflineAdSdk::of(engine);
    std::unique_ptr<RewardedAd> ad;
    sdk.loadRewarded("unit", {}, [&](std::unique_ptr<RewardedAd> a, std::optional<AdError>) { ad = std::move(a); });
    for (int i = 0; i < 40; ++i) engine.runFrame(1.0f / 60);
    ad->show([](const AdReward&) {});
    for (auto _ : state) {
        sdk.loadInterstitial("unit", {}, [](std::unique_ptr<InterstitialAd>, std::optional<AdError>) {});
        engine.runFrame(1.0f / 60);
    }
}
BENCHMARK(BM_FrameWithAnAdvertShowing);

}  // namespace

BENCHMARK_MAIN();

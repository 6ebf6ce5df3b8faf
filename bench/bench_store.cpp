// The progress store's cost in a frame: sixteen unchanged keys (no I/O at all), and frames
// that change keys, measured with the checkpoint thread at work and, as the baseline the
// design replaces, with SQLite's automatic checkpoint inside the committing frame.
#include "platform/store/ProgressStore.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Each benchmark hands runFrames a callback that writes some keys and commits, and the callback's
// answer sorts the frame into written or postponed. runFrames gathers the costs and report turns
// them into counters, so the store and the bare SQLite connection are measured by the same loop.
// With 10,000 frames the 99.9th percentile still has ten slower samples above it.
constexpr int kFrames = 10000;

// Gives a run its own directory and removes it with everything inside at the end of the scope.
// Declare it before the store that lives in it: destruction runs in reverse, so the store closes
// before its files go.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "vilarejo-bench-XXXXXX").string();
        // mkdtemp replaces the six X's in place, so it needs a writable buffer, and pattern holds
        // the real name only afterwards.
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempFolder() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    // A copy would delete the same directory a second time, perhaps while the other owner still
    // uses it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    fs::path operator/(const char* name) const { return path_ / name; }

private:
    fs::path path_;
};

std::unique_ptr<ProgressStore> openStore(const fs::path& file) {
    std::vector<std::string> messages;
    auto store = ProgressStore::open(file, messages);
    if (!store) throw std::runtime_error(messages.empty() ? "no store" : messages.front());
    return store;
}

// The money and the fifteen car flags, written every frame by the money display and the showroom.
void BM_SixteenUnchangedKeysPerFrame(benchmark::State& state) {
    const TempFolder folder;
    const auto store = openStore(folder / "progress.sqlite");
    std::vector<std::string> cars;
    for (int car = 1; car <= 15; ++car) cars.push_back("Carro" + std::to_string(car));
    const auto writeFrame = [&] {
        store->setFloat("Dinheiro", 1500.0f);
        for (std::size_t car = 0; car < cars.size(); ++car) store->setFloat(cars[car], car == 0 ? 1.0f : 0.0f);
        store->commit();
    };
    // The first frame puts the values in the store, so it runs before the count is taken; the
    // counter then shows only commits caused by repeating equal values, as a total over the run.
    writeFrame();
    const std::uint64_t first = store->commitCount();
    for (auto _ : state) writeFrame();
    state.counters["sqlite_commits_after_first"] = static_cast<double>(store->commitCount() - first);
}
BENCHMARK(BM_SixteenUnchangedKeysPerFrame);

// Every frame adds one entry to microseconds and either one to writtenMicroseconds or one to
// postponed.
struct FrameCosts {
    std::vector<double> microseconds;
    std::vector<double> writtenMicroseconds;  // frames whose commit wrote (not postponed)
    int postponed = 0;
    std::uintmax_t largestLogBytes = 0;
};

// Runs kFrames frames, one every `pacing` (none when zero: back to back, the hardest case for
// the checkpoints), timing only `frame`, the store's part of each.
FrameCosts runFrames(Clock::duration pacing, const fs::path& log, const std::function<bool()>& frame) {
    FrameCosts costs;
    costs.microseconds.reserve(kFrames);
    Clock::time_point next = Clock::now();
    for (int i = 0; i < kFrames; ++i) {
        if (pacing.count() > 0) {
            // The deadline advances from the previous deadline, not from the present time, so a
            // late frame does not shift the schedule: at 1000 us, a 3 ms frame is followed by
            // frames without sleep until the loop has caught up.
            next += pacing;
            std::this_thread::sleep_until(next);
        }
        const Clock::time_point start = Clock::now();
        const bool written = frame();
        const Clock::time_point end = Clock::now();
        const double cost = std::chrono::duration<double, std::micro>(end - start).count();
        costs.microseconds.push_back(cost);
        if (written) {
            costs.writtenMicroseconds.push_back(cost);
        } else {
            ++costs.postponed;
        }
        // The log's size is read after the clock has stopped, so the file query is not charged to
        // the frame. When it cannot be read, the peak stays as it was.
        std::error_code ec;
        const std::uintmax_t logBytes = fs::file_size(log, ec);
        if (!ec) costs.largestLogBytes = std::max(costs.largestLogBytes, logBytes);
    }
    return costs;
}

// Nearest rank: for 10,000 values and 0.99 the rank is 9900, so index 9899 after sorting. Taking
// the vector by value leaves the caller's samples in frame order.
double percentile(std::vector<double> values, double fraction) {
    std::sort(values.begin(), values.end());
    const auto rank = static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(values.size())));
    return values[std::clamp<std::size_t>(rank, 1, values.size()) - 1];
}

void report(benchmark::State& state, const FrameCosts& costs) {
    double total = 0;
    for (const double cost : costs.microseconds) total += cost;
    // The manual time is in seconds and sums the frame costs alone, so pacing sleeps, opening the
    // store and removing the folder stay out of it.
    state.SetIterationTime(total / 1e6);
    state.counters["p50_us"] = percentile(costs.microseconds, 0.5);
    state.counters["p99_us"] = percentile(costs.microseconds, 0.99);
    state.counters["p99.9_us"] = percentile(costs.microseconds, 0.999);
    state.counters["max_us"] = percentile(costs.microseconds, 1.0);
    state.counters["written_p50_us"] = percentile(costs.writtenMicroseconds, 0.5);
    state.counters["postponed_frames"] = costs.postponed;
    state.counters["largest_log_kB"] = static_cast<double>(costs.largestLogBytes) / 1024.0;
}

// A frame that changes the money and two more keys, then commits: 10,000 of them on a file.
void BM_ChangedFrames(benchmark::State& state) {
    const auto pacing = std::chrono::microseconds(state.range(0));
    for (auto _ : state) {
        const TempFolder folder;
        const fs::path file = folder / "progress.sqlite";
        const auto store = openStore(file);
        int frame = 0;
        // SQLite keeps its write-ahead log beside the database under the same name plus "-wal"; +=
        // appends without a path separator, where / would name a child.
        const FrameCosts costs = runFrames(pacing, fs::path(file) += "-wal", [&] {
            ++frame;
            // All three values differ from the previous frame's (1510, 1520 and so on; the
            // remainder modulo 7 always moves), so no frame is free of changes.
            store->setFloat("Dinheiro", 1500.0f + static_cast<float>(frame) * 10.0f);
            store->setInt("RodasIndex", frame % 7);
            store->setInt("Carro2", frame);
            store->commit();
            // Changes still unsaved after the commit mean that it was put off, and the frame
            // counts as postponed.
            return !store->hasUnsavedChanges();
        });
        report(state, costs);
        state.counters["sqlite_commits"] = static_cast<double>(store->commitCount());
        state.counters["log_restarts"] = static_cast<double>(store->logRestartCount());
    }
}
BENCHMARK(BM_ChangedFrames)->ArgName("pacing_us")->Arg(1000)->Arg(0)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same frames through a bare connection that leaves checkpoints to SQLite (every 1000
// pages, inside the commit that crosses the mark): what the store's design avoids.
void BM_ChangedFramesWithSqliteAutoCheckpoint(benchmark::State& state) {
    const auto pacing = std::chrono::microseconds(state.range(0));
    for (auto _ : state) {
        const TempFolder folder;
        const fs::path file = folder / "baseline.sqlite";
        sqlite3* db = nullptr;
        sqlite3_open(file.c_str(), &db);
        sqlite3_exec(db,
                     "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;"
                     "CREATE TABLE progress (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value NOT NULL) WITHOUT ROWID",
                     nullptr, nullptr, nullptr);
        sqlite3_stmt* upsert = nullptr;
        sqlite3_prepare_v2(db,
                           "INSERT INTO progress (key, type, value) VALUES (?1, ?2, ?3) "
                           "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value",
                           -1, &upsert, nullptr);
        // Binds and runs the one prepared upsert. The reset is needed before the next bind, and
        // SQLITE_STATIC makes no copy, so key and type must outlive the step; the callers pass
        // literals.
        const auto put = [&](const char* key, const char* type, double value) {
            sqlite3_bind_text(upsert, 1, key, -1, SQLITE_STATIC);
            sqlite3_bind_text(upsert, 2, type, -1, SQLITE_STATIC);
            sqlite3_bind_double(upsert, 3, value);
            sqlite3_step(upsert);
            sqlite3_reset(upsert);
        };
        int frame = 0;
        const FrameCosts costs = runFrames(pacing, fs::path(file) += "-wal", [&] {
            ++frame;
            // One explicit transaction around the three upserts makes them a single commit, as in
            // the store's frame.
            sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
            put("Dinheiro", "float", 1500.0 + frame * 10.0);
            put("RodasIndex", "int", frame % 7);
            put("Carro2", "int", frame);
            return sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
        });
        // The statement is finalized first because sqlite3_close refuses a connection with live
        // statements; both come before the folder is removed.
        sqlite3_finalize(upsert);
        sqlite3_close(db);
        report(state, costs);
    }
}
BENCHMARK(BM_ChangedFramesWithSqliteAutoCheckpoint)
    ->ArgName("pacing_us")
    ->Arg(1000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

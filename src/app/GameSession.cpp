// The game session: store, engine and scenes.
#include "app/GameSession.h"

#include "app/CrashReport.h"
#include "app/GameComponents.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/services/Application.h"
#include "platform/services/DataFolder.h"
#include "platform/core/Log.h"
#include "platform/store/ProgressStore.h"
#include "platform/store/SaveLock.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Removes a save of ours with its log and shared-memory files; anything else is left alone.
bool removeSave(const std::filesystem::path& save, std::vector<std::string>& messages) {
    // With an error code the filesystem calls report failures here instead of throwing.
    std::error_code ec;
    // The link itself is examined, not its target, so a dangling link does not count as missing
    // and still has to pass the store test below. With nothing at the path there is nothing to
    // remove, which is a success.
    if (std::filesystem::symlink_status(save, ec).type() == std::filesystem::file_type::not_found) return true;
    if (!ProgressStore::isStoreFile(save)) {
        messages.push_back(save.string() + " is not a save of this game, so it was not removed for a fresh save; nothing was started");
        return false;
    }
    // The empty suffix is the save itself. The companions go too, since SQLite could apply a
    // leftover log or journal to the new database. Removing a file that does not exist is no
    // error, so absent companions do not stop the loop.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        std::filesystem::remove(std::filesystem::path(save.string() + suffix), ec);
        if (ec) {
            messages.push_back(save.string() + suffix + " could not be removed for a fresh save (" + ec.message() +
                               "); nothing was started");
            return false;
        }
    }
    return true;
}

// For comparing two builds' runs frame by frame: VILAREJO_TRACE=N prints, from frame N on,
// "trace FRAME HASH" after each frame, the hash over every object's position and rotation
// bits; VILAREJO_TRACE_DETAIL=M prints those of each object for frames M to M+2 (bits and
// values), to name the first object that parts.
void traceFrame(const Engine& engine, uint64_t frame) {
    static const char* const from = std::getenv("VILAREJO_TRACE");
    if (!from) return;
    static const uint64_t first = std::strtoull(from, nullptr, 10);
    static const char* const detailFrom = std::getenv("VILAREJO_TRACE_DETAIL");
    static const uint64_t detail = detailFrom ? std::strtoull(detailFrom, nullptr, 10) : UINT64_MAX;
    if (frame < first) return;
    uint64_t hash = 1469598103934665603ull;
    const auto mix = [&hash](const void* data, size_t size) {
        for (size_t k = 0; k < size; ++k) hash = (hash ^ static_cast<const unsigned char*>(data)[k]) * 1099511628211ull;
    };
    const bool detailed = frame >= detail && frame - detail < 3;
    for (const SceneObject* o : engine.allObjects()) {
        const Vec3 p = o->position();
        const Quat q = o->rotation();
        mix(&p, sizeof p);
        mix(&q, sizeof q);
        if (!detailed) continue;
        uint32_t b[7];
        std::memcpy(b, &p, 12);
        std::memcpy(b + 3, &q, 16);
        std::printf("object %llu %s %08x %08x %08x %.9g %.9g %.9g rotation %08x %08x %08x %08x %.9g %.9g %.9g %.9g\n",
                    (unsigned long long)frame, o->path().c_str(), b[0], b[1], b[2], p.x, p.y, p.z, b[3], b[4], b[5], b[6], q.x, q.y, q.z,
                    q.w);
    }
    std::printf("trace %llu %016llx\n", (unsigned long long)frame, (unsigned long long)hash);
}

}  // namespace

GameSession::GameSession(std::unique_ptr<SaveLock> lock, std::unique_ptr<ProgressStore> store, SceneLibrary library, float fps,
                         uint64_t seed)
    : lock_(std::move(lock)),
      store_(std::move(store)),
      library_(std::move(library)),
      engine_(std::make_unique<Engine>(*store_, seed)),
      fps_(fps) {
    engine_->setFrameEnd([store = store_.get()] { store->commit(); });
    engine_->setSceneBuilder(library_.builder());
}

GameSession::~GameSession() {
    // Objects go before the store they write to, and the store before its lock.
    engine_.reset();
    // The flush follows the engine's end so that whatever objects write while they are destroyed
    // is included.
    if (store_) store_->flush();
    store_.reset();
}

std::unique_ptr<GameSession> GameSession::open(const SessionOptions& options, std::vector<std::string>& messages) {
    registerAllComponents();
    std::unique_ptr<SaveLock> lock;
    // The save is opened where it really is: a linked save that is unreadable is kept aside
    // and started afresh there, and the link keeps pointing at it.
    const std::optional<std::filesystem::path> save =
        options.savePath ? std::optional<std::filesystem::path>(SaveLock::resolved(*options.savePath)) : std::nullopt;
    const auto inUse = [&](const std::string& error) {
        messages.push_back("progress store " + options.savePath->string() + " cannot be used: " + error +
                           "; this game stops so that neither game overwrites the other's progress");
        return nullptr;
    };
    if (save) {
        std::string error;
        lock = SaveLock::acquire(*save, error);
        if (!lock) return inUse(error);
        if (options.freshSave && !removeSave(*save, messages)) return nullptr;
    }
    std::unique_ptr<ProgressStore> store = save ? ProgressStore::open(*save, messages) : ProgressStore::inMemory();
    if (!store) return nullptr;
    if (save) {
        // The file the store has made, or the fresh one in place of a file kept aside.
        std::string error;
        if (!lock->lockSaveFile(*save, error)) return inUse(error);
    }
    const float fps = options.fps > 0 ? options.fps : 60;
    return std::unique_ptr<GameSession>(
        new GameSession(std::move(lock), std::move(store), SceneLibrary(options.sceneFolders), fps, options.seed));
}

bool GameSession::loadScene(const std::string& name) { return engine_->loadSceneNow(name); }

void GameSession::runFrames(uint64_t frames) {
    // Once the app has asked to quit, no further frame runs.
    for (uint64_t i = 0; i < frames && !quitRequested(); ++i) {
        if (beforeFrame_) beforeFrame_();
        // The crash handler knows the frame under way; a test build may fault here on purpose.
        CrashReplay& crash = crashReplay();
        crash.frame = framesRun() + 1;
        crash.inFrame = true;
        crashTestFaultIfAsked(framesRun() + 1);
        const auto started = std::chrono::steady_clock::now();
        engine_->runFrame(frameTime());
        frameTimes_.add(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count());
        crash.inFrame = false;
        crash.frame = framesRun();
        traceFrame(*engine_, framesRun());
    }
}

bool GameSession::quitRequested() const { return Application::of(*engine_).quitRequested(); }

std::filesystem::path GameSession::dataRoot(const std::optional<std::filesystem::path>& override) {
    if (override) return *override;
    return defaultDataFolder();
}

// The paths are only put together here; neither folder is tested for existence.
std::vector<std::filesystem::path> GameSession::defaultSceneFolders(const std::filesystem::path& root) {
    return {root / "scenes", root / "tests" / "scenes"};
}

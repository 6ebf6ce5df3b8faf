// The progress store's checkpoint thread.
#include "platform/store/CheckpointThread.h"

#include <sqlite3.h>

#include <utility>

namespace {

// Passes alongside the frames stop once one of them copied this few frames: the last pass,
// with the frames kept out, then has about as little to copy and flush.
constexpr int kQuietPassFrames = 16;
constexpr int kMaxConcurrentPasses = 8;

}  // namespace

std::unique_ptr<CheckpointThread> CheckpointThread::start(const std::filesystem::path& file, std::string rewriteStatement,
                                                          std::string& error) {
#ifdef __EMSCRIPTEN__
    // The browser's build has no threads: SQLite checkpoints during the commits there.
    (void)file;
    (void)rewriteStatement;
    error = "the browser's build has no threads";
    return nullptr;
#endif
    sqlite::Connection db = sqlite::openConnection(file, SQLITE_OPEN_READWRITE, error);
    if (!db) return nullptr;
    // NORMAL makes each checkpoint flush the log before copying it and the database after;
    // that is what lets the log start again without risking the file on a power cut.
    if (!sqlite::execute(db.get(), "PRAGMA synchronous = NORMAL", error)) return nullptr;
    return std::unique_ptr<CheckpointThread>(new CheckpointThread(std::move(db), std::move(rewriteStatement)));
}

CheckpointThread::CheckpointThread(sqlite::Connection db, std::string rewriteStatement)
    : db_(std::move(db)), rewriteStatement_(std::move(rewriteStatement)) {
    // The hook also replaces SQLite's automatic checkpoint on this connection.
    sqlite3_wal_hook(db_.get(), &CheckpointThread::onWalCommit, this);
    thread_ = std::thread([this] { run(); });
}

CheckpointThread::~CheckpointThread() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

std::unique_lock<std::mutex> CheckpointThread::tryEnterWrite() { return std::unique_lock(writeGate_, std::try_to_lock); }

std::unique_lock<std::mutex> CheckpointThread::enterWrite() { return std::unique_lock(writeGate_); }

void CheckpointThread::request() {
    {
        const std::lock_guard lock(mutex_);
        requested_ = true;
    }
    wake_.notify_one();
}

std::optional<std::string> CheckpointThread::takeError() {
    const std::lock_guard lock(mutex_);
    return std::exchange(error_, std::nullopt);
}

std::uint64_t CheckpointThread::restartCount() const {
    const std::lock_guard lock(mutex_);
    return restarts_;
}

void CheckpointThread::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return requested_ || stopping_; });
        if (stopping_) return;
        requested_ = false;
        lock.unlock();
        checkpoint();
        lock.lock();
    }
}

void CheckpointThread::checkpoint() {
    sqlite3* const db = db_.get();
    int logFrames = 0;
    int copiedFrames = 0;
    // Passes alongside the frame thread's writes: the bulk of the copying and of the flushes.
    // Each pass copies what the frames wrote during the one before; at a game's frame rate that
    // is a frame or two, but frames that follow each other closely can write hundreds.
    int rc = SQLITE_OK;
    for (int pass = 0, copiedBefore = 0; pass < kMaxConcurrentPasses; ++pass, copiedBefore = copiedFrames) {
        rc = sqlite3_wal_checkpoint_v2(db, "main", SQLITE_CHECKPOINT_PASSIVE, &logFrames, &copiedFrames);
        if (rc == SQLITE_BUSY) return;  // another process is checkpointing the same file
        if (rc != SQLITE_OK) return fail("checkpoint failed: " + sqlite::describeError(db, rc));
        if (copiedFrames - copiedBefore <= kQuietPassFrames) break;
    }

    // SQLite starts the log again from its beginning only when a write finds every frame copied,
    // so the frame thread is kept out for a last pass, which copies just the few frames written
    // during the one before, and for a one-page write that restarts the log. That write also
    // takes the flush SQLite makes of a restarted log's header, which would otherwise land on a frame.
    const std::lock_guard gate(writeGate_);
    rc = sqlite3_wal_checkpoint_v2(db, "main", SQLITE_CHECKPOINT_PASSIVE, &logFrames, &copiedFrames);
    if (rc == SQLITE_BUSY) return;
    if (rc != SQLITE_OK) return fail("checkpoint failed: " + sqlite::describeError(db, rc));
    if (logFrames <= 0 || copiedFrames < logFrames) return;  // a reader in another process holds the log

    framesAfterRewrite_ = 0;
    rc = sqlite3_exec(db, rewriteStatement_.c_str(), nullptr, nullptr, nullptr);
    if (rc == SQLITE_BUSY) return;  // another process is writing; the frame thread restarts the log instead
    if (rc != SQLITE_OK) return fail("restarting the log failed: " + sqlite::describeError(db, rc));
    if (framesAfterRewrite_ == 1) {
        const std::lock_guard lock(mutex_);
        ++restarts_;
    }
}

void CheckpointThread::fail(std::string text) {
    const std::lock_guard lock(mutex_);
    error_ = std::move(text);
}

int CheckpointThread::onWalCommit(void* self, sqlite3*, const char*, int frames) {
    static_cast<CheckpointThread*>(self)->framesAfterRewrite_ = frames;
    return SQLITE_OK;
}

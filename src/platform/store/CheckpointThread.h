// The progress store's checkpoint thread: copies the write-ahead log back into the database
// file on a connection of its own, so that the frame thread never waits for a disk flush.
#pragma once
#include "platform/store/Sqlite.h"

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

class CheckpointThread {
public:
    // Opens a second connection to `file`, a store already in WAL mode, and starts the thread.
    // `rewriteStatement` must write one database page without changing anything a reader sees
    // (the store passes a PRAGMA that sets its schema version to the value it already has).
    static std::unique_ptr<CheckpointThread> start(const std::filesystem::path& file, std::string rewriteStatement, std::string& error);
    // Lets a checkpoint under way finish, then stops the thread and closes its connection.
    ~CheckpointThread();

    CheckpointThread(const CheckpointThread&) = delete;
    CheckpointThread& operator=(const CheckpointThread&) = delete;

    // The frame thread holds this for the length of each write transaction. It comes back
    // empty (owns_lock() false) during the short moment when the thread restarts the log;
    // the frame then keeps its changes for the next frame instead of waiting.
    std::unique_lock<std::mutex> tryEnterWrite();
    // The same, waiting for a restart under way to end (the last write of a run).
    std::unique_lock<std::mutex> enterWrite();

    // Asks for a checkpoint and returns at once; a request made while one runs adds nothing.
    void request();

    // Why the last checkpoint failed, handed out once so that the frame thread logs it.
    std::optional<std::string> takeError();

    // Checkpoints that copied the whole log and started it again from its beginning.
    std::uint64_t restartCount() const;

private:
    CheckpointThread(sqlite::Connection db, std::string rewriteStatement);

    void run();
    void checkpoint();
    void fail(std::string text);
    static int onWalCommit(void* self, sqlite3* db, const char* schema, int frames);

    // Touched only by the thread (and by the destructor once the thread has ended).
    sqlite::Connection db_;
    const std::string rewriteStatement_;
    int framesAfterRewrite_ = 0;

    // Held by the frame thread while it writes and by this thread while it restarts the log.
    std::mutex writeGate_;

    // Everything below is shared between the two threads and guarded by mutex_.
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool requested_ = false;
    bool stopping_ = false;
    std::optional<std::string> error_;
    std::uint64_t restarts_ = 0;

    std::thread thread_;
};

// The progress store: int and float values under string keys, held in memory and saved to an
// SQLite file (WAL mode) by one transaction at the end of each frame that changed something.
#pragma once
#include "platform/store/Sqlite.h"
#include "platform/store/StoreEntry.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class CheckpointThread;

class ProgressStore {
public:
    // Opens the store in `file`, or creates it (and its folders). A file that is there but
    // cannot be read as a store is renamed to "<file>.corrupt-<UTC time>", a message saying so
    // is appended to `messages`, and a fresh store starts in its place. Returns null, with the
    // reason in `messages` and the file left as it was, when no store can be opened: the file
    // is read-only or locked by another process, or a fresh one cannot be created.
    static std::unique_ptr<ProgressStore> open(const std::filesystem::path& file, std::vector<std::string>& messages);
    // Whether `file` is a save of ours (or an empty file, a store whose creation was cut short),
    // read without changing it; false for a missing file, another program's database or any
    // other file. What --fresh-save may delete.
    static bool isStoreFile(const std::filesystem::path& file);
    // A store with no file behind it, committing into an SQLite database in memory.
    static std::unique_ptr<ProgressStore> inMemory();

    // Writes what is still unsaved, copies the log into the database and closes the file.
    ~ProgressStore();

    ProgressStore(const ProgressStore&) = delete;
    ProgressStore& operator=(const ProgressStore&) = delete;

    bool hasKey(std::string_view key) const;
    std::optional<StoreEntry::Type> typeOf(std::string_view key) const;

    // A missing key reads 0. A key of the other type reads as its value converted (a float
    // truncated toward zero for getInt), with a warning naming the key, once per key.
    int getInt(std::string_view key) const;
    float getFloat(std::string_view key) const;

    // Setting a key with the other type changes its type. A set that leaves the value and the
    // type as they were costs nothing at the next commit. A NaN or infinite float is refused
    // (logged once per key) and the key keeps what it held.
    void setInt(std::string_view key, int value);
    void setFloat(std::string_view key, float value);

    // Called by the engine at the end of every frame: writes every changed key in one
    // transaction. Nothing changed: no SQLite call at all. Returns false when the write failed;
    // the keys then stay changed and the next commit tries again. While the checkpoint thread
    // restarts the log (a few milliseconds, once every thousand or so changed frames) the
    // write is left to the next frame instead of waiting; hasUnsavedChanges() then stays true.
    bool commit();
    bool hasUnsavedChanges() const;
    // Writes what is unsaved now, waiting for a log restart under way instead of leaving it to
    // a next frame: the last commit of a run. True when nothing is left unsaved.
    bool flush();

    // How saving goes, for the player (the window's notice, the headless summary). `failing`
    // is set from the first failed write until a write succeeds again; the changes meanwhile
    // wait in memory and every commit retries them.
    struct SaveStatus {
        bool failing = false;
        std::uint64_t failedAttempts = 0;  // since the last write that succeeded
        std::string reason;                // why the last write failed, as SQLite says it
    };
    const SaveStatus& saveStatus() const { return status_; }

    // Every key, sorted by key.
    std::vector<StoreEntry> entries() const;

    // Transactions committed by commit().
    std::uint64_t commitCount() const;
    // Times the checkpoint thread copied the whole log back and restarted it.
    std::uint64_t logRestartCount() const;

    // Empty for a store in memory.
    std::filesystem::path path() const;

    // How long a commit waits for another process that holds the file's write lock.
    // The engine keeps 0 (a frame never waits; the next one retries); the store tool waits.
    void setBusyTimeout(std::chrono::milliseconds timeout);

private:
    struct Slot {
        StoreEntry::Type type = StoreEntry::Type::Int;
        int intValue = 0;
        float floatValue = 0.0f;
        bool dirty = false;
    };
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    using Values = std::unordered_map<std::string, Slot, KeyHash, std::equal_to<>>;

    ProgressStore(std::filesystem::path file, sqlite::Connection db);

    static std::unique_ptr<ProgressStore> attach(const std::filesystem::path& file, sqlite::Connection db,
                                                 const std::vector<StoreEntry>& entries, std::vector<std::string>& messages);
    bool prepareStatements(std::string& error);
    void startCheckpoints();

    const Slot* find(std::string_view key) const;
    void warnConverted(std::string_view key, const char* stored, const char* read) const;
    void set(std::string_view key, const Slot& value);
    bool writeDirty(std::string& error);
    void reportFailure(const std::string& error);
    void afterWrite();
    void closeFile();
    static int onWalCommit(void* self, sqlite3* db, const char* schema, int frames);

    const std::filesystem::path path_;
    sqlite::Connection db_;
    sqlite::Statement begin_;
    sqlite::Statement upsert_;
    sqlite::Statement commit_;
    sqlite::Statement rollback_;
    std::unique_ptr<CheckpointThread> checkpoints_;

    Values values_;
    std::vector<Values::value_type*> dirty_;  // unordered_map elements never move, and keys are never erased
    std::unordered_set<std::string, KeyHash, std::equal_to<>> refusedKeys_;
    mutable std::unordered_set<std::string, KeyHash, std::equal_to<>> convertedKeys_;  // warned once each

    bool write(std::unique_lock<std::mutex>& gate);

    std::uint64_t commits_ = 0;
    int walFrames_ = 0;         // frames in the log after the last commit, from the WAL hook
    int nextCheckpointAt_ = 0;  // log length at which the next checkpoint is asked for
    SaveStatus status_;
    // Failure lines are kept to one per interval whatever succeeds in between (a second game
    // on the same file makes every other commit fail).
    std::optional<std::chrono::steady_clock::time_point> lastFailureLine_;
    std::uint64_t failuresSinceLine_ = 0;
    bool failureToldSinceRecovery_ = false;
};

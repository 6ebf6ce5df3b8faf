// One game per save: an exclusive lock on "<save>-lock" beside the file the save really is
// (links resolved), and one on the save file itself (its device and inode, so a hard link
// under another name is the same save), held for as long as the game runs, so that a second
// game on the same save is told and stops instead of both writing.
#pragma once
#include <filesystem>
#include <memory>
#include <string>

class SaveLock {
public:
    // Takes the lock. Nothing, with the reason in `error`, when another game holds it (the
    // reason names that game's process) or when the lock file cannot be made.
    static std::unique_ptr<SaveLock> acquire(const std::filesystem::path& save, std::string& error);
    // Locks the save file itself once it is there (the store has just made it, or a fresh one
    // replaced an unreadable file kept aside). False, with the reason, when another game holds it.
    bool lockSaveFile(const std::filesystem::path& save, std::string& error);
    // Lets go of the lock. The file stays: removing it while a second game waits on it could
    // leave two games each holding a lock on a different file.
    ~SaveLock();

    SaveLock(const SaveLock&) = delete;
    SaveLock& operator=(const SaveLock&) = delete;

    static std::filesystem::path lockFileOf(const std::filesystem::path& save);
    // The file the save really is: links and dots resolved (SQLite follows links too).
    static std::filesystem::path resolved(const std::filesystem::path& save);

private:
    explicit SaveLock(int fd) : fd_(fd) {}
    int fd_;
    // Open on the save file for its lock; never closed before the store has closed the file,
    // since closing a descriptor of a file lets go of SQLite's own locks on it.
    int saveFd_ = -1;
};

// Keeping an unreadable save: moves it, and the SQLite files that belong to it, to a new
// name beside it so that a fresh store can start in its place without losing a byte.
#pragma once
#include <filesystem>
#include <optional>
#include <string>

// Renames `file` to "<file>.corrupt-<UTC time>" (with "-2", "-3", ... appended when that
// name is taken) and its "-wal", "-shm" and "-journal" files to the same new name plus
// their suffix. Never replaces an existing file. Returns the new name of `file`, or
// nothing with the reason in `error`.
std::optional<std::filesystem::path> moveAside(const std::filesystem::path& file, std::string& error);

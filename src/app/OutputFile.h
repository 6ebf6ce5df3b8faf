// Files a run writes for the player besides the game's own (a screenshot, a recording): the
// rules a path given for one must meet, so that it never lands on the save, its companions,
// its log, its lock or the settings, nor on a link, a device or a FIFO.
#pragma once
#include <filesystem>
#include <optional>
#include <string>

// Why `file` cannot take a picture or a recording of a run on `save`, or nothing when it can:
// it must be a regular file or a missing name in a folder that exists, and neither name nor
// be (the same file as) the save, its -wal, -shm or -journal, its log, its lock file or the
// settings file.
std::optional<std::string> outputFileProblem(const std::filesystem::path& file, const std::filesystem::path& save);

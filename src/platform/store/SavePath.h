// Where the progress store lives when the command line names no --save PATH.
#pragma once
#include <filesystem>
#include <optional>
#include <string>

// $XDG_DATA_HOME/vilarejo/progress.sqlite when XDG_DATA_HOME is set and absolute, otherwise
// $HOME/.local/share/vilarejo/progress.sqlite (the home folder from the password database
// when HOME is unset or relative). Without any home folder, vilarejo/progress.sqlite under
// the working folder.
std::filesystem::path defaultSavePath();

// The log file of a save: progress.sqlite logs to progress.log beside it.
std::filesystem::path logPathOf(const std::filesystem::path& save);

// Why `save` cannot be a save file, or nothing when it can: it must be a regular file or a
// missing path, and never a .log file (the log would write into the save, or the save's log
// into itself). Devices, FIFOs, folders and sockets are refused.
std::optional<std::string> savePathProblem(const std::filesystem::path& save);

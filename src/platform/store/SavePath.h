// Where the progress store lives when the command line names no --save PATH.
#pragma once
#include <filesystem>

// $XDG_DATA_HOME/vilarejo/progress.sqlite when XDG_DATA_HOME is set and absolute, otherwise
// $HOME/.local/share/vilarejo/progress.sqlite (the home folder from the password database
// when HOME is unset or relative). Without any home folder, vilarejo/progress.sqlite under
// the working folder.
std::filesystem::path defaultSavePath();

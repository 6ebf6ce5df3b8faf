// Writing a whole file so that it is either all there or as it was: through a new temporary
// file beside it, flushed to disk, then renamed over it.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>

// Writes `bytes` as the whole of `file`. The temporary file is made with O_CREAT | O_EXCL
// (mkstemp) in the same folder, so nothing planted under a fixed name is ever followed; an
// existing file keeps its mode (a new one gets 0666 less the umask). Each write, the flush and
// the close are checked, so a full disk is an error and never a cut-short file. False with the
// reason in `error` (the system's words); the temporary file is then removed and `file` is as
// it was. `file` itself is replaced, never followed: callers resolve a link they mean to keep.
bool replaceWholeFile(const std::filesystem::path& file, std::string_view bytes, std::string& error);

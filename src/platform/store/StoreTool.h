// The `vilarejo store dump|get|set --save PATH` commands: read and repair a save by hand.
// Each writes its result to `out`, its errors to `err`, and returns the process exit code:
// 0 done, 1 the store could not be read or written or has no such key, 2 bad arguments.
#pragma once
#include <filesystem>
#include <ostream>
#include <string_view>

// One "key type value" line per key, sorted by key; type is int or float, and a float is
// written in the shortest form that reads back to the same value. A missing file is an error
// (it is not created).
int storeDump(const std::filesystem::path& file, std::ostream& out, std::ostream& err);

// The key's value on one line; a missing key (or file) is an error.
int storeGet(const std::filesystem::path& file, std::string_view key, std::ostream& out, std::ostream& err);

// Sets `key` to `valueText` read strictly as `type` ("int" or "float") and commits; creates
// the store when the file does not exist. Prints the stored line as dump would.
int storeSet(const std::filesystem::path& file, std::string_view key, std::string_view type, std::string_view valueText, std::ostream& out,
             std::ostream& err);

// TEMPORARY stand-in until the store tools land.
#pragma once
#include <filesystem>
#include <ostream>
#include <string>
inline int storeDump(const std::filesystem::path&, std::ostream&, std::ostream& err) { err << "not built yet\n"; return 2; }
inline int storeGet(const std::filesystem::path&, const std::string&, std::ostream&, std::ostream& err) { err << "not built yet\n"; return 2; }
inline int storeSet(const std::filesystem::path&, const std::string&, const std::string&, const std::string&, std::ostream&, std::ostream& err) { err << "not built yet\n"; return 2; }

// TEMPORARY stand-in until the SQLite store lands; the same interface.
#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class ProgressStore {
public:
    static std::unique_ptr<ProgressStore> open(const std::filesystem::path&, std::vector<std::string>&) { return inMemory(); }
    static std::unique_ptr<ProgressStore> inMemory() { return std::unique_ptr<ProgressStore>(new ProgressStore()); }
    bool hasKey(std::string_view k) const { return values_.count(std::string(k)) > 0; }
    int getInt(std::string_view k) const { auto it = values_.find(std::string(k)); return it != values_.end() && !it->second.isFloat ? it->second.i : 0; }
    float getFloat(std::string_view k) const { auto it = values_.find(std::string(k)); return it != values_.end() && it->second.isFloat ? it->second.f : 0; }
    void setInt(std::string_view k, int v) { values_[std::string(k)] = {false, v, 0}; }
    void setFloat(std::string_view k, float v) { values_[std::string(k)] = {true, 0, v}; }
    bool commit() { return true; }
    uint64_t commitCount() const { return 0; }
private:
    ProgressStore() = default;
    struct V { bool isFloat; int i; float f; };
    std::unordered_map<std::string, V> values_;
};

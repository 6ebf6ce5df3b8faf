// One key of the progress store with its type and value, as listed by ProgressStore::entries()
// and printed by the store tool.
#pragma once
#include <string>

struct StoreEntry {
    enum class Type { Int, Float };

    std::string key;
    Type type = Type::Int;
    int intValue = 0;         // meaningful when type is Int
    float floatValue = 0.0f;  // meaningful when type is Float
};

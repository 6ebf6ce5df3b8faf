// Fuzzing the settings reader: any settings.json text is read, or refused with its problems
// listed, and never crashes or hangs the start.
#include "app/GameComponents.h"
#include "platform/services/Settings.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    registerAllComponents();  // the game's keys and their checks, as at start
    Settings& settings = Settings::global();
    settings.reset();
    std::vector<std::string> problems;
    settings.loadText(text, "settings.json", problems);
    return 0;
}

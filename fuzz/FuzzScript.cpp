// Fuzzing the scenario-script reader: every line is split and checked against the commands
// and their forms; nothing may crash or hang, and a refused script lists its lines.
#include "app/GameComponents.h"
#include "app/NavigationCommands.h"
#include "app/ScenarioScript.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    registerAllComponents();
    addNavigationScriptCommands();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> errors;
    const auto script = ScenarioScript::readText(text, "fuzz.vsc", errors);
    if (!script && errors.empty()) __builtin_trap();  // a refusal always says why
    return 0;
}

// Fuzzing the scene loader: any text is read, validated and, when accepted, built into an
// engine that runs a few frames of it; nothing may crash, hang or leak, whatever the text holds.
#include "app/GameComponents.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/sceneio/SceneLoader.h"
#include "platform/store/ProgressStore.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {
constexpr int FramesRun = 3;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setConsoleLogLevel(LogLevel::Error);
    registerAllComponents();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> errors;
    std::optional<LoadedScene> scene = SceneLoader::readText(text, "fuzz", errors);
    if (!scene) return 0;
    // An accepted scene builds: the hooks that run at creation see every value it holds.
    static std::unique_ptr<ProgressStore> store = ProgressStore::inMemory();
    resetAllClassState();
    auto shared = std::make_shared<LoadedScene>(std::move(*scene));
    Engine engine(*store, 1);
    engine.setSceneBuilder([shared](const std::string&) -> std::optional<PreparedScene> {
        return PreparedScene{shared->buildIndex(), [shared](Engine& e) { shared->build(e); }};
    });
    engine.loadSceneNow("fuzz");
    // The frame hooks read what the scene holds too (indices into its arrays, counts, delays).
    for (int frame = 0; frame < FramesRun; ++frame) engine.runFrame(1.0f / 60);
    return 0;
}

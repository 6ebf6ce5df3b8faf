// One running game: the progress store, the engine with its scene library, and a fixed frame
// time. The headless runner, scenario scripts and tests drive it frame by frame.
#pragma once
#include "app/FrameTimes.h"
#include "platform/core/Engine.h"
#include "platform/sceneio/SceneLoader.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ProgressStore;

struct SessionOptions {
    // The save file; nothing means an in-memory store (tests).
    std::optional<std::filesystem::path> savePath;
    std::vector<std::filesystem::path> sceneFolders;
    float fps = 60;
    uint64_t seed = 1;
};

class GameSession {
public:
    // Opens the store (moving a corrupt file aside, with the message logged) and makes the engine.
    static std::unique_ptr<GameSession> open(const SessionOptions& options, std::vector<std::string>& messages);
    ~GameSession();

    Engine& engine() { return *engine_; }
    ProgressStore& store() { return *store_; }
    const SceneLibrary& library() const { return library_; }
    float frameTime() const { return 1.0f / fps_; }

    // Loads a scene by name now; false when it is missing or refused (reasons logged).
    bool loadScene(const std::string& name);
    // Runs frames until `frames` have run or the app asks to quit.
    void runFrames(uint64_t frames);
    bool quitRequested() const;
    uint64_t framesRun() const { return engine_->time().frameCount; }
    // The wall-clock time of every frame run so far, the frame alone (no script, no scene load
    // made by a script).
    const FrameTimes& frameTimes() const { return frameTimes_; }

    // Where the game finds scenes/ and assets/: --data, else $VILAREJO_DATA, else the source tree.
    static std::filesystem::path dataRoot(const std::optional<std::filesystem::path>& override = {});
    static std::vector<std::filesystem::path> defaultSceneFolders(const std::filesystem::path& dataRoot);

private:
    GameSession(std::unique_ptr<ProgressStore> store, SceneLibrary library, float fps, uint64_t seed);
    std::unique_ptr<ProgressStore> store_;
    SceneLibrary library_;
    std::unique_ptr<Engine> engine_;
    float fps_;
    FrameTimes frameTimes_;
};

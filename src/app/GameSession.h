// One running game: the progress store, the engine with its scene library, and a fixed frame
// time. The headless runner, scenario scripts and tests drive it frame by frame.
#pragma once
#include "app/FrameTimes.h"
#include "platform/core/Engine.h"
#include "platform/sceneio/SceneLoader.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ProgressStore;
class SaveLock;

struct SessionOptions {
    // The save file; nothing means an in-memory store (tests).
    std::optional<std::filesystem::path> savePath;
    // Start from an empty save: the file at savePath is removed first, once the save's lock is
    // held, and only when it is a save of ours (anything else is refused, never deleted).
    bool freshSave = false;
    std::vector<std::filesystem::path> sceneFolders;
    float fps = 60;
    uint64_t seed = 1;
};

class GameSession {
public:
    // Takes the save's lock (one game per save), opens the store (moving a corrupt file aside,
    // with the message logged) and makes the engine. Nothing, with the reason in `messages`,
    // when the save is in use by another game or cannot be opened.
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
    // Called as each frame starts, before it runs (the play recorder notes its input here).
    void setBeforeFrame(std::function<void()> hook) { beforeFrame_ = std::move(hook); }
    bool quitRequested() const;
    uint64_t framesRun() const { return engine_->time().frameCount; }
    // The wall-clock time of every frame run so far, the frame alone (no script, no scene load
    // made by a script).
    const FrameTimes& frameTimes() const { return frameTimes_; }

    // Where the game finds scenes/ and assets/: --data, else $VILAREJO_DATA, else the installed
    // copy beside the executable, else the source tree.
    static std::filesystem::path dataRoot(const std::optional<std::filesystem::path>& override = {});
    static std::vector<std::filesystem::path> defaultSceneFolders(const std::filesystem::path& dataRoot);

private:
    GameSession(std::unique_ptr<SaveLock> lock, std::unique_ptr<ProgressStore> store, SceneLibrary library, float fps, uint64_t seed);
    std::unique_ptr<SaveLock> lock_;  // let go of after the store has closed its file
    std::unique_ptr<ProgressStore> store_;
    SceneLibrary library_;
    std::unique_ptr<Engine> engine_;
    float fps_;
    FrameTimes frameTimes_;
    std::function<void()> beforeFrame_;
};

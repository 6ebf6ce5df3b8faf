// The test fixture: a fresh engine on an in-memory store, reset class-level state, scenes
// served from text, and short helpers to run frames and reach objects.
#pragma once
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Log.h"
#include "platform/store/ProgressStore.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

class EngineFixture : public ::testing::Test {
protected:
    EngineFixture();
    ~EngineFixture() override;

    // Makes `name` loadable from this JSON text (as a scene file would hold it).
    void addScene(const std::string& name, const std::string& json);
    // Adds and loads at once; fails the test (listing every error) when the scene is refused.
    void loadScene(const std::string& name, const std::string& json);
    // Loads one of the committed scenes from scenes/, or a test scene from tests/scenes/.
    void loadSceneFile(const std::string& name);
    // The scene loader's errors for this text ("" when it loads).
    static std::vector<std::string> sceneErrors(const std::string& json);

    void frames(int n = 1);
    SceneObject& object(const std::string& path);
    template <class T>
    T& component(const std::string& path) {
        T* c = object(path).getComponent<T>();
        if (!c) throw std::runtime_error("no such component on " + path);
        return *c;
    }
    // Lines logged at error level since the fixture started.
    const std::vector<std::string>& loggedErrors() const { return errors_; }
    // Lines logged at warning level since the fixture started.
    const std::vector<std::string>& loggedWarnings() const { return warnings_; }

    // The store's state survives `restart()`, which makes a new engine as a new run would.
    void restart();

    std::unique_ptr<ProgressStore> store;
    std::unique_ptr<Engine> engine;
    float frameTime = 1.0f / 60.0f;

private:
    static void collectLine(LogLevel level, std::string_view text, void* self);
    std::map<std::string, std::string> scenes_;
    std::vector<std::string> errors_;
    std::vector<std::string> warnings_;
};

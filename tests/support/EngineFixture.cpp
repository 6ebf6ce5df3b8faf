// The shared test fixture.
#include "support/EngineFixture.h"

#include "app/GameComponents.h"
#include "platform/core/NumberFormat.h"
#include "platform/sceneio/SceneLoader.h"
#include "platform/core/Log.h"
#include "platform/services/Settings.h"

#include <fstream>
#include <sstream>

// Static because the observer is a plain function with a context pointer, which carries the
// fixture. The text is copied into the lists, and levels other than error and warning are dropped.
void EngineFixture::collectLine(LogLevel level, std::string_view text, void* self) {
    auto* f = static_cast<EngineFixture*>(self);
    if (level == LogLevel::Error) f->errors_.emplace_back(text);
    if (level == LogLevel::Warning) f->warnings_.emplace_back(text);
}

// Class-level state and settings outlive a test, so they are reset before anything is built. The
// store must exist before restart(), which hands it to the engine.
EngineFixture::EngineFixture() {
    registerAllComponents();
    resetAllClassState();
    Settings::global().reset();
    setDecimalSeparator('.');
    setConsoleLogLevel(LogLevel::Warning);
    setLogObserver(&EngineFixture::collectLine, this);
    store = ProgressStore::inMemory();
    restart();
}

// The engine goes first, while the store and the log lists it may still use are alive. The
// observer is detached next, since it points to this fixture.
EngineFixture::~EngineFixture() {
    engine.reset();
    setLogObserver(nullptr, nullptr);
    resetAllClassState();
}

void EngineFixture::restart() {
    engine.reset();
    engine = std::make_unique<Engine>(*store, 1);
    // Commits the store at the end of each frame, which is why tests run a frame before they read
    // a stored value.
    engine->setFrameEnd([s = store.get()] { s->commit(); });
    engine->setSceneBuilder([this](const std::string& name) -> std::optional<PreparedScene> {
        auto it = scenes_.find(name);
        if (it == scenes_.end()) return std::nullopt;
        std::vector<std::string> errors;
        auto scene = SceneLoader::readText(it->second, name, errors);
        if (!scene) {
            for (const auto& e : errors) logError(e);
            return std::nullopt;
        }
        // Shared ownership keeps the parsed scene alive inside the build function, which may run
        // after this lambda has returned.
        auto shared = std::make_shared<LoadedScene>(std::move(*scene));
        return PreparedScene{shared->buildIndex(), [shared](Engine& e) { shared->build(e); }};
    });
}

void EngineFixture::addScene(const std::string& name, const std::string& json) { scenes_[name] = json; }

void EngineFixture::loadScene(const std::string& name, const std::string& json) {
    // A first parse only to report every error in the test; the engine parses the text again
    // through the scene builder.
    const auto errors = sceneErrors(json);
    for (const auto& e : errors) ADD_FAILURE() << e;
    addScene(name, json);
    ASSERT_TRUE(engine->loadSceneNow(name)) << "scene " << name << " did not load";
}

void EngineFixture::loadSceneFile(const std::string& name) {
    std::ifstream in(std::string(VILAREJO_SOURCE_DIR) + "/scenes/" + name + ".json");
    if (!in) in.open(std::string(VILAREJO_SOURCE_DIR) + "/tests/scenes/" + name + ".json");
    ASSERT_TRUE(in) << "no scene file " << name;
    std::ostringstream text;
    text << in.rdbuf();
    loadScene(name, text.str());
}

std::vector<std::string> EngineFixture::sceneErrors(const std::string& json) {
    registerAllComponents();
    std::vector<std::string> errors;
    SceneLoader::readText(json, "test", errors);
    return errors;
}

void EngineFixture::frames(int n) {
    for (int i = 0; i < n; ++i) engine->runFrame(frameTime);
}

SceneObject& EngineFixture::object(const std::string& path) {
    SceneObject* o = engine->findByPath(path);
    // The exception ends the running test as a failure, so callers need no null check.
    if (!o) throw std::runtime_error("no object at " + path);
    return *o;
}

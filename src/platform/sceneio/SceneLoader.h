// Scene files: reading, validating against the component registry, and building into the
// engine. Every problem is reported as `file: object path: field: what is wrong`, and a
// scene with any problem is refused as a whole.
#pragma once
#include "platform/core/Engine.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class SceneDocument;

// The newest layout of scene files this game reads, as a scene's "format" gives it. A file
// without "format" is of the first layout; a newer one is refused rather than misread.
inline constexpr int SceneFormatVersion = 1;

// A read and validated scene, ready to build any number of times.
class LoadedScene {
public:
    ~LoadedScene();
    LoadedScene(LoadedScene&&) noexcept;
    LoadedScene& operator=(LoadedScene&&) noexcept;

    const std::string& name() const;
    int buildIndex() const;
    // Builds the scene's objects and templates into the engine (inside beginBuilding /
    // finishBuilding, which the caller runs).
    void build(Engine& engine) const;
    // Warnings that do not refuse the scene.
    const std::vector<std::string>& warnings() const;
    // The document the scene was read into, for the scene file tools (the editor's field rewriting).
    SceneDocument& document();

private:
    friend class SceneLoader;
    LoadedScene();
    std::unique_ptr<SceneDocument> doc_;
};

class SceneLoader {
public:
    // Reads and validates one scene file. On failure `errors` holds every problem found.
    static std::optional<LoadedScene> readFile(const std::filesystem::path& file, std::vector<std::string>& errors);
    // The same from text (`where` names it in messages).
    static std::optional<LoadedScene> readText(const std::string& text, const std::string& where, std::vector<std::string>& errors);
    // The same, with `prepare` given the parsed document before anything in it is checked (the
    // scene file tools leave out there the stored values they are about to regenerate).
    static std::optional<LoadedScene> readText(const std::string& text, const std::string& where, std::vector<std::string>& errors,
                                               const std::function<void(SceneDocument&)>& prepare);
    // Reads some value fields of a kind from a JSON object of their own (`{"points": [...]}`),
    // validated as in a scene, then runs the kind's check. False, with every problem in
    // `errors`, when anything is wrong; `into` is then not to be used.
    static bool readComponentValues(const std::string& text, const std::string& where, const ComponentTypeBase& type, Component& into,
                                    std::vector<std::string>& errors);
    // One parse for a text that is either: a scene file (a JSON object with "objects") is read
    // as readText reads it and returned; anything else is read as readComponentValues reads it,
    // into `values`, with `valuesRead` telling whether they were. `errors` holds the problems of
    // whichever it was.
    static std::optional<LoadedScene> readSceneOrValues(const std::string& text, const std::string& where, const ComponentTypeBase& type,
                                                        Component& values, bool& valuesRead, std::vector<std::string>& errors);

private:
    // The text parsed into a scene's document, or its parse errors added to `errors`.
    static std::optional<LoadedScene> parsed(const std::string& text, const std::string& where, std::vector<std::string>& errors);
    // The steps after the parse.
    static std::optional<LoadedScene> readParsed(LoadedScene scene, std::vector<std::string>& errors,
                                                 const std::function<void(SceneDocument&)>& prepare);
    static bool readValues(SceneDocument& d, const ComponentTypeBase& type, Component& into, std::vector<std::string>& errors);
};

// Finds scene files by name in a list of folders, the first that holds NAME.json winning.
// Names are plain (letters, digits, '-', '_'), so a name from a script or a menu can never
// reach outside the folders.
class SceneLibrary {
public:
    explicit SceneLibrary(std::vector<std::filesystem::path> folders) : folders_(std::move(folders)) {}
    const std::vector<std::filesystem::path>& folders() const { return folders_; }
    static bool validName(const std::string& name);
    std::optional<std::filesystem::path> pathOf(const std::string& name) const;
    // A scene builder for Engine::setSceneBuilder that logs every problem of a refused scene.
    SceneBuilder builder() const;

private:
    std::vector<std::filesystem::path> folders_;
};

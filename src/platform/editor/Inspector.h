// The designers' inspector (F1): the scene tree, the chosen object's components and their
// fields, changed live through Dear ImGui windows. Nothing reaches the scene file until the
// designer presses "Save to scene file".
#pragma once
#include "platform/core/Handles.h"
#include "platform/editor/InspectorModel.h"

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

class Engine;

class Inspector {
public:
    // The file a scene by name was loaded from; nothing when none is known (then the changes
    // stay live only).
    using SceneFiles = std::function<std::optional<std::filesystem::path>(const std::string& scene)>;

    bool open() const { return open_; }
    void toggle() { open_ = !open_; }
    void setOpen(bool on) { open_ = on; }
    void setSceneFiles(SceneFiles files) { files_ = std::move(files); }

    void select(ObjectRef object) { selected_ = object; }
    ObjectRef selected() const { return selected_; }
    InspectorModel& model() { return model_; }
    // What the last change or save answered (a problem, or what was saved).
    const std::vector<std::string>& messages() const { return messages_; }

    // Its windows, drawn inside an ImGui frame (between NewFrame and Render); nothing while
    // closed.
    void draw(Engine& engine);
    // What the "Save to scene file" button does.
    bool save(Engine& engine);

private:
    void drawTree(Engine& engine);
    void drawObject(Engine& engine, SceneObject& object);
    void drawField(Component& component, const InspectorField& field);
    void apply(const std::string& problem);

    bool open_ = false;
    ObjectRef selected_;
    InspectorModel model_;
    SceneFiles files_;
    std::string filter_;
    // Texts being typed into list and record fields, by component and field, applied on Enter.
    std::map<std::string, std::string> drafts_;
    std::vector<std::string> messages_;
};

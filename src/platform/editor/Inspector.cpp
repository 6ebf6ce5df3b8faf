// The inspector's windows: a tree of the scene's objects, and the fields of the chosen one
// with a widget per kind; every change goes through the inspector's model.
#include "platform/editor/Inspector.h"

#include "platform/core/Compat.h"
#include "platform/core/Engine.h"
#include "platform/core/NumberText.h"
#include "platform/core/SceneObject.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace {

// Draws two ImGui windows, the scene tree and the chosen object, anew on each frame while open.
// The tree sets selected_, and the object window reads it back through its handle, so an object
// that has gone simply leaves a hint. A changed widget turns its value into text and hands it to
// model_, and the answer goes through apply into messages_, which the object window lists. Only
// the active checkbox acts on the object directly. Saving asks files_ for the scene's path and
// leaves the writing to the model.
const ImVec4 Dim(0.6f, 0.6f, 0.6f, 1);
const ImVec4 Problem(1, 0.45f, 0.4f, 1);

// JSON has no spelling for infinity or NaN, so those become null. The text ends at r.ptr, not at a
// terminator, hence the string is built from a range.
std::string floatJson(float f) {
    if (!std::isfinite(f)) return "null";  // refused by the loader's check, with its message
    char buf[32];
    const auto r = compat::toChars(buf, buf + sizeof buf, f);
    return std::string(buf, r.ptr);
}

// The numbers of a vector or colour field's text ([x, y, z] or [r, g, b, a]).
template <size_t N>
bool readFloats(const std::string& text, float (&out)[N]) {
    // Brackets and commas turn into spaces, so "[1, 2.5, 3]" reads as three words, and a bare
    // "0.5" reads just as well with N = 1, which the Float widget relies on.
    std::string s = text;
    for (char& c : s)
        if (c == '[' || c == ']' || c == ',') c = ' ';
    std::istringstream in(s);
    std::string word;
    // Stops at the first missing or unreadable word. Elements read before it are already written
    // and later ones keep the caller's defaults.
    for (float& v : out)
        if (!(in >> word) || !parseWhole(word, v)) return false;
    return true;
}

template <size_t N>
std::string floatsJson(const float (&v)[N]) {
    std::string out = "[";
    for (size_t i = 0; i < N; ++i) out += (i ? ", " : "") + floatJson(v[i]);
    return out + "]";
}

}  // namespace

// An empty problem means success and yields no lines, so it also clears what the previous change
// answered. Several problems arrive joined by newlines and become one message each.
void Inspector::apply(const std::string& problem) {
    messages_.clear();
    std::istringstream lines(problem);
    for (std::string line; std::getline(lines, line);) messages_.push_back(line);
}

bool Inspector::save(Engine& engine) {
    messages_.clear();
    // files_ may never have been set, and calling an empty std::function throws, so it is tested
    // first.
    const std::optional<std::filesystem::path> file = files_ ? files_(engine.sceneName()) : std::nullopt;
    if (!file) {
        messages_.push_back("the file of scene \"" + engine.sceneName() + "\" is not known; the changes stay live only");
        return false;
    }
    return model_.save(engine, *file, messages_);
}

void Inspector::draw(Engine& engine) {
    if (!open_) return;
    // Comes before anything reads the pending list, so the button, the count and the tooltip leave
    // out changes whose component or scene has gone.
    model_.prune(engine);
    const ImVec2 screen = ImGui::GetIO().DisplaySize;
    ImGui::SetNextWindowPos(ImVec2(10, 10), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(screen.x * 0.3f, screen.y * 0.85f), ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Scene")) drawTree(engine);
    // ImGui wants End for every Begin, even when Begin returned false, so it stays outside the
    // condition.
    ImGui::End();
    ImGui::SetNextWindowPos(ImVec2(screen.x * 0.3f + 20, 10), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(screen.x * 0.45f, screen.y * 0.85f), ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Object")) {
        ImGui::BeginDisabled(!model_.hasPending());
        if (ImGui::Button("Save to scene file")) save(engine);
        ImGui::EndDisabled();
        ImGui::SameLine();
        if (model_.hasPending())
            ImGui::Text("%zu unsaved change%s", model_.pending().size(), model_.pending().size() == 1 ? "" : "s");
        else
            ImGui::TextColored(Dim, "the scene file is as it was loaded");
        // Hovering refers to the item drawn last, the text just above; a widget put in between
        // would take over the tooltip.
        if (ImGui::IsItemHovered() && model_.hasPending()) {
            ImGui::BeginTooltip();
            for (const std::string& p : model_.pending()) ImGui::TextUnformatted(p.c_str());
            ImGui::EndTooltip();
        }
        for (const std::string& m : messages_) ImGui::TextColored(Problem, "%s", m.c_str());
        ImGui::Separator();
        if (SceneObject* o = selected_.get())
            drawObject(engine, *o);
        else
            ImGui::TextColored(Dim, "choose an object in the scene tree");
    }
    ImGui::End();
}

void Inspector::drawTree(Engine& engine) {
    ImGui::SetNextItemWidth(-1);
    ImGui::InputTextWithHint("##filter", "filter by path", &filter_);
    const std::vector<InspectorNode> nodes = InspectorModel::tree(engine);
    if (!filter_.empty()) {
        // With a filter the tree gives way to a flat list of full paths, matched as a
        // case-sensitive substring.
        for (const InspectorNode& n : nodes) {
            if (n.path.find(filter_) == std::string::npos) continue;
            if (!n.activeInHierarchy) ImGui::PushStyleColor(ImGuiCol_Text, Dim);
            if (ImGui::Selectable(n.path.c_str(), selected_ == n.object)) selected_ = n.object;
            if (!n.activeInHierarchy) ImGui::PopStyleColor();
        }
        return;
    }
    // The list is depth-first: a node shows when every node above it is open.
    int pushed = 0;
    // pushed counts the tree levels now open in ImGui. With A open it is 1, so its child B at
    // depth 1 shows; if B is closed, B's child at depth 2 is skipped because 2 > 1. The next root,
    // at depth 0, first pops back to 0.
    for (const InspectorNode& n : nodes) {
        while (pushed > n.depth) ImGui::TreePop(), --pushed;
        if (n.depth > pushed) continue;
        ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
        // A leaf pushes no level even though ImGui reports it as open, which is why pushed grows
        // only for nodes with children.
        if (!n.hasChildren) flags |= ImGuiTreeNodeFlags_Leaf | ImGuiTreeNodeFlags_NoTreePushOnOpen;
        if (selected_ == n.object) flags |= ImGuiTreeNodeFlags_Selected;
        if (!n.activeInHierarchy) ImGui::PushStyleColor(ImGuiCol_Text, Dim);
        const bool opened = ImGui::TreeNodeEx(n.path.c_str(), flags, "%s%s", n.name.c_str(), n.isTemplate ? " (template)" : "");
        if (!n.activeInHierarchy) ImGui::PopStyleColor();
        // A click on the arrow only opens or closes the node; a click elsewhere on the row selects
        // it.
        if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen()) selected_ = n.object;
        if (opened && n.hasChildren) ++pushed;
    }
    while (pushed > 0) ImGui::TreePop(), --pushed;
}

void Inspector::drawObject(Engine& /*engine*/, SceneObject& object) {
    ImGui::TextUnformatted(object.path().c_str());
    ImGui::TextColored(Dim, "id %s  tag %s  layer %d", object.id().empty() ? "(made while playing)" : object.id().c_str(),
                       object.tag().c_str(), object.layer());
    bool active = object.activeSelf();
    // Bypasses the model, so the switch is never listed as an unsaved change.
    if (ImGui::Checkbox("active (live only)", &active)) object.setActive(active);
    for (const InspectorComponent& ic : InspectorModel::components(object)) {
        Component* c = ic.component.get();
        if (!c) continue;
        // Keeps apart the widgets of two components of one kind, whose headers and field labels
        // would otherwise share ImGui ids.
        ImGui::PushID(c);
        // ImGui takes the id from the part after ###, so the header stays open or closed when
        // "(switched off)" comes or goes.
        const std::string header = ic.kind + (ic.enabled ? "" : " (switched off)") + "###component";
        if (ImGui::CollapsingHeader(header.c_str(), ImGuiTreeNodeFlags_DefaultOpen))
            for (const InspectorField& f : ic.fields) drawField(*c, f);
        ImGui::PopID();
    }
}

void Inspector::drawField(Component& component, const InspectorField& f) {
    const char* label = f.name.c_str();
    if (!f.editable) {
        ImGui::TextColored(Dim, "%s", label);
        ImGui::SameLine();
        ImGui::TextWrapped("%s", f.text.c_str());
        return;
    }
    if (f.isArray || f.kind == FieldKind::Record) {
        // Lists are typed as the scene file writes them and applied on Enter.
        char key[64];
        std::snprintf(key, sizeof key, "%p/", static_cast<void*>(&component));
        const std::string id = key + f.name;
        auto it = drafts_.find(id);
        std::string text = it != drafts_.end() ? it->second : f.text;
        const bool enter = ImGui::InputText(label, &text, ImGuiInputTextFlags_EnterReturnsTrue);
        if (enter) apply(model_.setFromJson(component, f.name, text));
        // The draft lives only while the box is being edited. Enter or leaving the box drops it,
        // so the next frame shows the live value again, also after a refused text.
        if (ImGui::IsItemActive() && !enter)
            drafts_[id] = text;
        else
            drafts_.erase(id);
        return;
    }
    switch (f.kind) {
        case FieldKind::Int: {
            int v = 0;
            parseWhole(f.text, v);
            if (ImGui::DragInt(label, &v)) apply(model_.setFromJson(component, f.name, std::to_string(v)));
            break;
        }
        case FieldKind::Float: {
            float v[1] = {0};
            readFloats(f.text, v);
            // Equal limits of 0 mean no limits. Three decimals are only how the value is shown;
            // without NoRoundToFormat a drag would round the stored value to them.
            if (ImGui::DragFloat(label, &v[0], 0.05f, 0, 0, "%.3f", ImGuiSliderFlags_NoRoundToFormat))
                apply(model_.setFromJson(component, f.name, floatJson(v[0])));
            break;
        }
        case FieldKind::Bool: {
            bool v = f.text == "true";
            if (ImGui::Checkbox(label, &v)) apply(model_.setFromJson(component, f.name, v ? "true" : "false"));
            break;
        }
        case FieldKind::String: {
            std::string v = f.text;
            // Applied at every edit, not on Enter, and passed unquoted, since setFromText does the
            // quoting.
            if (ImGui::InputText(label, &v)) apply(model_.setFromText(component, f.name, v));
            break;
        }
        case FieldKind::Vec3: {
            float v[3] = {0, 0, 0};
            readFloats(f.text, v);
            if (ImGui::DragFloat3(label, v, 0.05f, 0, 0, "%.3f", ImGuiSliderFlags_NoRoundToFormat))
                apply(model_.setFromJson(component, f.name, floatsJson(v)));
            break;
        }
        case FieldKind::Color: {
            // Alpha starts at 1, so a text with three numbers still gives an opaque colour.
            float v[4] = {0, 0, 0, 1};
            readFloats(f.text, v);
            if (ImGui::ColorEdit4(label, v, ImGuiColorEditFlags_Float)) apply(model_.setFromJson(component, f.name, floatsJson(v)));
            break;
        }
        default:
            ImGui::TextUnformatted(f.text.c_str());
            break;
    }
}

// The inspector's windows: a tree of the scene's objects and the fields of the chosen one.
#include "platform/ui/UiInspector.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <array>
#include <typeindex>

namespace {

// The keys the inspector's fields understand, in the order of its key slots.
const std::array<std::pair<const char*, ImGuiKey>, 11> Keys = {{
    {"tab", ImGuiKey_Tab}, {"left", ImGuiKey_LeftArrow}, {"right", ImGuiKey_RightArrow}, {"up", ImGuiKey_UpArrow},
    {"down", ImGuiKey_DownArrow}, {"home", ImGuiKey_Home}, {"end", ImGuiKey_End}, {"delete", ImGuiKey_Delete},
    {"backspace", ImGuiKey_Backspace}, {"return", ImGuiKey_Enter}, {"escape", ImGuiKey_Escape},
}};

// Draws one object's row and, while the row is open, its children's by recursion. A destroyed
// object returns before anything is pushed, which keeps ImGui's ID stack balanced.
void tree(SceneObject& o, ObjectRef& selected) {
    if (o.isDestroyed()) return;
    // The rows all use the label "node", so the object's address is what tells them apart to
    // ImGui, even when names repeat.
    ImGui::PushID(&o);
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
    if (o.children().empty()) flags |= ImGuiTreeNodeFlags_Leaf;
    if (selected == o.ref()) flags |= ImGuiTreeNodeFlags_Selected;
    if (!o.activeInHierarchy()) ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0.6f, 0.6f, 0.6f, 1));
    const bool opened = ImGui::TreeNodeEx("node", flags, "%s", o.name().c_str());
    if (!o.activeInHierarchy()) ImGui::PopStyleColor();
    // A click on the arrow opens or closes the row and leaves the selection alone.
    if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen()) selected = o.ref();
    if (opened) {
        for (const ObjectRef& c : o.children())
            if (SceneObject* child = c.get()) tree(*child, selected);
        // ImGui wants a TreePop just for nodes that reported open.
        ImGui::TreePop();
    }
    ImGui::PopID();
}

// One field, edited in place; kinds the inspector cannot edit show as text.
void field(const FieldDesc& f, Component& c) {
    // An untyped pointer to the live member: widgets write straight into the component, so the
    // casts below must match the field's kind.
    void* p = f.access(c);
    const char* name = f.name.c_str();
    // Lists go first, because the casts below treat the pointer as a single value.
    if (f.isArray) {
        ImGui::TextDisabled("%s: a list", name);
        return;
    }
    switch (f.kind) {
    case FieldKind::Int: ImGui::InputInt(name, static_cast<int*>(p)); break;
    case FieldKind::Float: ImGui::DragFloat(name, static_cast<float*>(p), 0.05f); break;
    case FieldKind::Bool: ImGui::Checkbox(name, static_cast<bool*>(p)); break;
    case FieldKind::String: ImGui::InputText(name, static_cast<std::string*>(p)); break;
    case FieldKind::Vec3: ImGui::DragFloat3(name, static_cast<float*>(p), 0.05f); break;
    case FieldKind::Color: ImGui::ColorEdit4(name, static_cast<float*>(p)); break;
    default: ImGui::TextDisabled("%s", name); break;
    }
}

}  // namespace

void UiInspector::pointer(float x, float y, bool down) {
    x_ = x;
    y_ = y;
    down_ = down;
}

void UiInspector::key(const std::string& name, bool down) {
    // A name missing from the table changes nothing.
    for (size_t i = 0; i < Keys.size(); ++i)
        if (name == Keys[i].first) keys_[i] = down;
}

void UiInspector::text(const std::string& utf8) { typed_ += utf8; }

// While the inspector is closed, keys and button are reported as up, so one held during closing
// doesn't stay pressed in ImGui.
void UiInspector::feed(ImGuiIO& io) {
    for (size_t i = 0; i < Keys.size(); ++i) {
        // ImGui looks a key up through KeyMap, which gives its index in KeysDown; here that index
        // is the key's place in the table.
        io.KeyMap[Keys[i].second] = int(i);
        io.KeysDown[i] = open_ && keys_[i];
    }
    io.MousePos = ImVec2(x_, y_);
    io.MouseDown[0] = open_ && down_;
    if (open_ && !typed_.empty()) io.AddInputCharactersUTF8(typed_.c_str());
    // Cleared even when closed, or text typed meanwhile would land in a field on opening.
    typed_.clear();
}

void UiInspector::draw(Engine& engine, ImFont* font) {
    ImGuiIO& io = ImGui::GetIO();
    if (!open_) {
        pointerOver_ = typing_ = false;
        return;
    }
    if (font) ImGui::PushFont(font);
    ImGui::SetNextWindowPos(ImVec2(10, 10), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(io.DisplaySize.x * 0.3f, io.DisplaySize.y * 0.8f), ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Cena")) {
        for (SceneObject* root : engine.rootObjects()) tree(*root, selected_);
    }
    // ImGui requires End after Begin even when Begin returned false.
    ImGui::End();
    if (SceneObject* o = selected_.get()) {
        ImGui::SetNextWindowPos(ImVec2(io.DisplaySize.x * 0.32f + 10, 10), ImGuiCond_FirstUseEver);
        ImGui::SetNextWindowSize(ImVec2(io.DisplaySize.x * 0.4f, io.DisplaySize.y * 0.8f), ImGuiCond_FirstUseEver);
        if (ImGui::Begin("Objeto")) {
            ImGui::TextUnformatted(o->path().c_str());
            bool active = o->activeSelf();
            // The checkbox edits a copy, so a change goes through `setActive` instead of writing
            // the flag directly.
            if (ImGui::Checkbox("active", &active)) o->setActive(active);
            ImGui::TextDisabled("changes last until the scene loads again; the file is not written");
            for (const auto& c : o->components()) {
                // Separates components whose fields share a name, which would otherwise have the
                // same widget ID.
                ImGui::PushID(c.get());
                if (ImGui::CollapsingHeader(c->kindName().c_str(), ImGuiTreeNodeFlags_DefaultOpen)) {
                    if (const ComponentTypeBase* t = ComponentRegistry::global().find(std::type_index(typeid(*c))))
                        for (const FieldDesc& f : t->fields()) field(f, *c);
                }
                ImGui::PopID();
            }
        }
        ImGui::End();
    }
    if (font) ImGui::PopFont();
    // Kept for the input code, which asks between frames whether the inspector wants the pointer
    // or keyboard.
    pointerOver_ = io.WantCaptureMouse;
    typing_ = io.WantTextInput;
}

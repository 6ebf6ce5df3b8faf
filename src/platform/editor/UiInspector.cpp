// The inspector's input: the window's keys, pointer and typing handed to Dear ImGui.
#include "platform/editor/UiInspector.h"

#include <imgui.h>

#include <array>

namespace {

// The keys the inspector's fields understand, in the order of its key slots.
const std::array<std::pair<const char*, ImGuiKey>, 11> Keys = {{
    {"tab", ImGuiKey_Tab},
    {"left", ImGuiKey_LeftArrow},
    {"right", ImGuiKey_RightArrow},
    {"up", ImGuiKey_UpArrow},
    {"down", ImGuiKey_DownArrow},
    {"home", ImGuiKey_Home},
    {"end", ImGuiKey_End},
    {"delete", ImGuiKey_Delete},
    {"backspace", ImGuiKey_Backspace},
    {"return", ImGuiKey_Enter},
    {"escape", ImGuiKey_Escape},
}};

}  // namespace

// Only stores the state; ImGui sees it when feed runs, so several calls between two feeds leave
// just the last position and button.
void UiInspector::pointer(float x, float y, bool down) {
    x_ = x;
    y_ = y;
    down_ = down;
}

void UiInspector::key(const std::string& name, bool down) {
    for (size_t i = 0; i < Keys.size(); ++i)
        if (name == Keys[i].first) keys_[i] = down;
}

void UiInspector::text(const std::string& utf8) { typed_ += utf8; }

void UiInspector::feed(ImGuiIO& io) {
    for (size_t i = 0; i < Keys.size(); ++i) {
        // A key's place in Keys is also its slot in KeysDown and keys_, so the three must stay in
        // step.
        io.KeyMap[Keys[i].second] = int(i);
        io.KeysDown[i] = open_ && keys_[i];
    }
    io.MousePos = ImVec2(x_, y_);
    // While closed, the button and keys are reported as up, so none stays held in ImGui.
    io.MouseDown[0] = open_ && down_;
    if (open_ && !typed_.empty()) io.AddInputCharactersUTF8(typed_.c_str());
    // Cleared even while closed; otherwise text typed then would land in a field on opening.
    typed_.clear();
}

void UiInspector::draw(Engine& engine, ImFont* font) {
    ImGuiIO& io = ImGui::GetIO();
    if (!open_) {
        pointerOver_ = typing_ = false;
        return;
    }
    if (font) ImGui::PushFont(font);
    view_.setOpen(true);
    view_.draw(engine);
    // Tests the same condition as the push, since ImGui's font stack must balance.
    if (font) ImGui::PopFont();
    pointerOver_ = io.WantCaptureMouse;
    typing_ = io.WantTextInput;
}

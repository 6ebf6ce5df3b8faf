// The designers' inspector (F1) inside the interface: hands the window's input to Dear ImGui
// while it is open and draws the Inspector's windows (platform/editor/Inspector.h), which change
// fields live and write the scene file only when the designer saves.
#pragma once
#include "platform/core/Handles.h"
#include "platform/editor/Inspector.h"

#include <string>

class Engine;
struct ImGuiIO;
struct ImFont;

class UiInspector {
public:
    bool open() const { return open_; }
    void toggle() { open_ = !open_; }
    // Whether its windows took the pointer or the keyboard at the last frame.
    bool wantsPointer() const { return open_ && pointerOver_; }
    bool wantsKeyboard() const { return open_ && typing_; }

    void pointer(float x, float y, bool down);
    void key(const std::string& name, bool down);
    void text(const std::string& utf8);
    // Hands the input gathered to ImGui, before its frame begins.
    void feed(ImGuiIO& io);
    // Its windows, inside an ImGui frame.
    void draw(Engine& engine, ImFont* font);
    // Where "Save to scene file" writes a scene by name.
    void setSceneFiles(Inspector::SceneFiles files) { view_.setSceneFiles(std::move(files)); }

private:
    bool open_ = false;
    bool pointerOver_ = false;
    bool typing_ = false;
    float x_ = 0, y_ = 0;
    bool down_ = false;
    std::string typed_;
    bool keys_[16] = {};
    Inspector view_;
};

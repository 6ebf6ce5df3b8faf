// The designers' inspector (F1): the scene tree, the chosen object's active flag and its
// components with their fields, changed live through Dear ImGui. It writes nothing to the
// scene file: changes last until the scene loads again.
#pragma once
#include "platform/core/Handles.h"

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

private:
    bool open_ = false;
    bool pointerOver_ = false;
    bool typing_ = false;
    float x_ = 0, y_ = 0;
    bool down_ = false;
    std::string typed_;
    bool keys_[16] = {};
    ObjectRef selected_;
};

// The on-screen interface: lays out the scene's interface objects (labels, buttons, sliders,
// text fields, toggles), draws them over the 3D frame with Dear ImGui, and turns pointer,
// touch, keyboard and gamepad input into clicks, slider moves and typed text. Over them go the
// HUD (Hud), the touch driving buttons (TouchControls), the controls menu (ControlsMenu) and the
// inspector (F1); ImGuiBackend draws it all.
//
// Without `init` (no OpenGL context: tests, headless runs) `draw` still lays out the scene and
// handles the input given since the last call; it only draws nothing.
#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class Engine;
struct UiRect;

// Input for the interface, in window pixels, free of any window library.
struct UiPointer {
    float x = 0;
    float y = 0;
    bool down = false;
    bool touch = false;  // the pointer is a finger (shows the touch driving buttons)
};

class UiLayer {
public:
    UiLayer();
    ~UiLayer();
    UiLayer(const UiLayer&) = delete;
    UiLayer& operator=(const UiLayer&) = delete;

    // Needs a current OpenGL 3.3 core or ES 3.0 context. False, with the reason, otherwise.
    bool init(std::string& error);

    void pointer(const UiPointer& p);
    // A key or gamepad navigation press by name ("tab", "up", "down", "left", "right",
    // "return", "escape", "backspace", "f1", "pad_a", "pad_b", "pad_start", "pad_dpup", ...),
    // and typed text (UTF-8).
    void key(const std::string& name, bool down);
    void text(const std::string& utf8);
    // Whether the interface wants the keyboard or pointer this frame (a text field has focus,
    // the pointer is over a button), so the game should not also act on it.
    bool wantsKeyboard() const;
    bool wantsPointer() const;

    // Draws the interface of the engine's scene at `width` x `height` pixels over the current
    // framebuffer; `mapTexture` is the renderer's minimap (0 when none).
    void draw(Engine& engine, int width, int height, unsigned mapTexture);

    // The object path of the control the keyboard or gamepad focus is on ("" for none).
    std::string focusedPath() const;
    // Whether the last input came from a finger (the touch driving buttons show).
    bool touchMode() const;
    // Where the touch driving buttons are, in reference pixels (for the layout checks).
    static std::vector<UiRect> touchButtonRects(const UiRect& screen);
    // Where the minimap is drawn over the scene's interface, in reference pixels (the layout test
    // keeps the town's controls clear of it).
    static UiRect minimapRect(const UiRect& screen);
    // The controls list's texts with the rectangle each is drawn in, in reference pixels (for
    // the layout checks): its title while it waits for a button, each action's label and inputs
    // as the current bindings show them, the gamepads plugged in, its two buttons.
    static std::vector<std::pair<std::string, UiRect>> controlsTexts(const UiRect& screen);
    // Where the inspector's "Save to scene file" writes a scene by name (nothing: not known).
    void setSceneFiles(std::function<std::optional<std::filesystem::path>(const std::string& scene)> files);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

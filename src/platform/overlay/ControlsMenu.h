// The controls menu over the pause menu: every action with its keyboard and gamepad inputs, in
// two columns, then the gamepads plugged in by name, "reset" and "back". A tap or Return on an
// input's cell waits for the input to bind to it; the arrows or the d-pad walk the cells.
#pragma once
#include "platform/input/Bindings.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

class PauseMenu;
struct ImDrawList;
struct ImFont;
struct UiRect;

class ControlsMenu {
public:
    // The menu's texts with the rectangle each is drawn in, in reference pixels (for the layout
    // checks): its title while it waits for a button, each action's label and inputs as the
    // current bindings show them, the gamepads plugged in, its two buttons.
    static std::vector<std::pair<std::string, UiRect>> texts(const UiRect& screen);

    // A tap at (x, y) in reference pixels.
    void tap(PauseMenu& menu, float x, float y, const UiRect& screen);
    // A key or gamepad press while the menu shows: the input to bind when it waits for one,
    // else a move between the cells, a press of one, or closing the menu.
    void key(PauseMenu& menu, const std::string& name);
    // Whether it waits for the input to bind (the keyboard is the menu's alone).
    bool waiting() const { return capturing_.has_value(); }
    // The input pressed while it waits: bound to the action; Escape (or the gamepad's B for a
    // gamepad binding) gives up.
    void capture(const std::string& name);

    // `touch`: the last input came from a finger (no focus ring).
    void draw(ImDrawList& dl, const UiRect& screen, float scale, ImFont& font, bool touch) const;

private:
    // The action's index and the device whose input is awaited.
    std::optional<std::pair<size_t, InputDevice>> capturing_;
    std::string message_;
    int cursor_ = 0;
};

// The touch driving buttons: shown to a finger while the player drives or walks and the pause
// menu is closed, each holding the engine key a keyboard's arrow would while it is pressed.
#pragma once
#include <string>
#include <vector>

class Engine;
struct ImDrawList;
struct ImFont;
struct UiRect;

class TouchControls {
public:
    // Where the buttons are, in reference pixels.
    static std::vector<UiRect> rects(const UiRect& screen);
    // Whether the player drives a vehicle or walks now (what the buttons and the arrows steer).
    static bool drivingNow(Engine& engine);
    // Whether the buttons show: the last input came from a finger (`touch`), something is
    // driven or walked, and the pause menu is closed.
    static bool shown(Engine& engine, bool touch);

    // A finger down at (x, y) in reference pixels: holds the key of the button there. False
    // when no button is there.
    bool press(Engine& engine, float x, float y, const UiRect& screen);
    bool pressed() const { return pressed_ >= 0; }
    // Lets go of every key the buttons hold.
    void release(Engine& engine);

    void draw(ImDrawList& dl, const UiRect& screen, float scale, ImFont& font) const;

private:
    int pressed_ = -1;
    std::vector<std::string> heldKeys_;
};

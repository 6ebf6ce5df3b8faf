// The touch driving buttons' places, keys and drawing.
#include "platform/overlay/TouchControls.h"

#include "platform/core/Engine.h"
#include "platform/overlay/UiPalette.h"
#include "platform/ui/PauseMenu.h"
#include "platform/ui/UiLayout.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/WalkingController.h"

#include <imgui.h>

#include <iterator>

namespace {

// The buttons, in reference pixels.
struct TouchButton {
    // The engine's key name, passed to setHeld as it stands, so it has to match the name the
    // controllers read.
    const char* key;
    const char* label;
    // A button anchored right has a negative x: -96 on a screen 1280 wide starts at 1184 and ends
    // at 1264, which leaves a margin of 16. The y is measured from the top for both anchors.
    float x, y;  // from the anchor corner
    float ax;    // 0 anchored left, 1 right
};
constexpr float TouchSize = 80;
const TouchButton TouchButtons[] = {
    {"left", "\xE2\x97\x80", 16, 530, 0},    // ◀
    {"right", "\xE2\x96\xB6", 104, 530, 0},  // ▶
    {"down", "Freio", -96, 520, 1},
    {"up", "Acelerar", -96, 430, 1},
};

UiRect touchRect(const TouchButton& b, const UiRect& screen) {
    const float x = b.ax == 0 ? b.x : screen.w + b.x;
    return {x, b.y, TouchSize, TouchSize};
}

}  // namespace

std::vector<UiRect> TouchControls::rects(const UiRect& screen) {
    std::vector<UiRect> out;
    for (const TouchButton& b : TouchButtons) out.push_back(touchRect(b, screen));
    return out;
}

// An enabled vehicle counts only while it takes input, so one standing by does not bring up the
// buttons. A walking controller just has to be active and enabled.
bool TouchControls::drivingNow(Engine& engine) {
    for (VehicleController* v : engine.findComponents<VehicleController>())
        if (v->isActiveAndEnabled() && v->takesInput()) return true;
    for (WalkingController* w : engine.findComponents<WalkingController>())
        if (w->isActiveAndEnabled()) return true;
    return false;
}

bool TouchControls::shown(Engine& engine, bool touch) { return touch && drivingNow(engine) && !PauseMenu::openIn(engine); }

// The first button containing the point wins. Its index goes to pressed_ for the drawing and its
// key to heldKeys_, so each press needs a later release or the key stays held.
bool TouchControls::press(Engine& engine, float x, float y, const UiRect& screen) {
    for (size_t k = 0; k < std::size(TouchButtons); ++k)
        if (touchRect(TouchButtons[k], screen).contains(x, y)) {
            pressed_ = int(k);
            engine.input().setHeld(TouchButtons[k].key, true);
            heldKeys_.push_back(TouchButtons[k].key);
            return true;
        }
    return false;
}

// Works from the recorded keys, not from the finger's position, so a finger that slid off its
// button still lets the key go. With nothing held it does no harm.
void TouchControls::release(Engine& engine) {
    for (const std::string& k : heldKeys_) engine.input().setHeld(k, false);
    heldKeys_.clear();
    pressed_ = -1;
}

void TouchControls::draw(ImDrawList& dl, const UiRect& screen, float s, ImFont& font) const {
    for (size_t k = 0; k < std::size(TouchButtons); ++k) {
        const UiRect r = touchRect(TouchButtons[k], screen);
        const ImVec2 a(r.x * s, r.y * s), b(r.right() * s, r.bottom() * s);
        // The button being pressed is drawn more opaque, as the finger's feedback.
        dl.AddRectFilled(a, b, pressed_ == int(k) ? ui::rgba(1, 1, 1, 0.55f) : ui::rgba(1, 1, 1, 0.28f), 14 * s);
        const std::string label = ui::tr(TouchButtons[k].label);
        const ImVec2 t = font.CalcTextSizeA(font.FontSize, 1e9f, 0, label.c_str());
        dl.AddText(&font, font.FontSize, ImVec2((a.x + b.x - t.x) / 2, (a.y + b.y - t.y) / 2), ui::TextOn, label.c_str());
    }
}

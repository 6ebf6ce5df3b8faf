// The controls menu's layout, its input and its drawing.
#include "platform/overlay/ControlsMenu.h"

#include "platform/input/Gamepads.h"
#include "platform/input/KeyNames.h"
#include "platform/overlay/UiPalette.h"
#include "platform/ui/PauseMenu.h"
#include "platform/ui/UiEvents.h"
#include "platform/ui/UiLayout.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>

namespace {

// Reference pixels, centred on the screen.
struct ControlsLayout {
    struct Row {
        // Index into Bindings::actions(), the same number the capture keeps while it waits for an
        // input.
        size_t action;
        UiRect label, keys, pad;
    };
    // `pads` is the strip at the bottom left that holds the text about connected controllers; it
    // shares its line with the two buttons.
    UiRect panel, pads, reset, back;
    std::vector<Row> rows;
};
// The label column takes the longest action's label ("Frear, dar ré / andar para trás"), the
// cells two inputs shown short ("↑ / W", "RT / LS ↑").
constexpr float CtlLabelW = 300, CtlCellW = 140, CtlGap = 6, CtlRow = 44, CtlPad = 10, CtlTitle = 30, CtlColumnGap = 20;

ControlsLayout controlsLayout(const UiRect& screen) {
    ControlsLayout out;
    // Rounds up, so an odd action goes to the left column: 13 actions give 7 on the left and 6 on
    // the right.
    const size_t n = Bindings::actions().size(), perColumn = (n + 1) / 2;
    // 300 + 2 * (6 + 140) = 592 per column, which makes the panel 2 * 592 + 20 + 2 * 10 = 1224
    // wide.
    const float columnW = CtlLabelW + 2 * (CtlGap + CtlCellW);
    const float w = 2 * columnW + CtlColumnGap + 2 * CtlPad;
    // The extra row is the bottom line with the buttons. With 7 rows a column the height is 20 +
    // 30 + 8 * 50 = 450.
    const float h = 2 * CtlPad + CtlTitle + float(perColumn + 1) * (CtlRow + CtlGap);
    out.panel = {(screen.w - w) / 2, (screen.h - h) / 2, w, h};
    for (size_t i = 0; i < n; ++i) {
        // Dividing by perColumn picks the column and the remainder picks the row: with 7 a column,
        // action 9 is in the second column, third row. With no actions the loop does not run, so
        // there is no division by zero.
        const float x = out.panel.x + CtlPad + float(i / perColumn) * (columnW + CtlColumnGap);
        const float y = out.panel.y + CtlPad + CtlTitle + float(i % perColumn) * (CtlRow + CtlGap);
        out.rows.push_back({i,
                            {x, y, CtlLabelW, CtlRow},
                            {x + CtlLabelW + CtlGap, y, CtlCellW, CtlRow},
                            {x + CtlLabelW + 2 * CtlGap + CtlCellW, y, CtlCellW, CtlRow}});
    }
    const float by = out.panel.bottom() - CtlPad - CtlRow;
    // The bottom line is laid out from the right: back, then reset, and the controllers' text
    // takes the width left over.
    out.back = {out.panel.right() - CtlPad - 160, by, 160, CtlRow};
    out.reset = {out.back.x - CtlGap - 200, by, 200, CtlRow};
    out.pads = {out.panel.x + CtlPad, by, out.reset.x - CtlGap - out.panel.x - CtlPad, CtlRow};
    return out;
}

// The cells in walking order: each action's two, then reset and back.
UiRect cellRect(const ControlsLayout& c, int cell) {
    // With 13 actions, cell 5 is the pad cell of row 2, cells 26 and 27 are reset and back. Cell
    // numbers must stay in step with the count in ControlsMenu::key.
    const size_t row = size_t(cell / 2);
    if (row < c.rows.size()) return cell % 2 ? c.rows[row].pad : c.rows[row].keys;
    return cell % 2 ? c.back : c.reset;
}

}  // namespace

// Uses the same layout as draw, so each text is paired with the rectangle it is drawn in.
std::vector<std::pair<std::string, UiRect>> ControlsMenu::texts(const UiRect& screen) {
    const ControlsLayout c = controlsLayout(screen);
    const Bindings& bindings = Bindings::global();
    std::vector<std::pair<std::string, UiRect>> out = {
        {ui::tr("Padrões"), c.reset}, {ui::tr("Voltar"), c.back}, {ui::tr(gamepads::connectedText(gamepads::connected())), c.pads}};
    for (const ControlsLayout::Row& r : c.rows) {
        const InputAction& a = Bindings::actions()[r.action];
        out.emplace_back(ui::tr(a.label), r.label);
        out.emplace_back(ui::tr(input::keyLabels(bindings.get(a.id, InputDevice::Keyboard))), r.keys);
        out.emplace_back(ui::tr(input::padLabels(bindings.get(a.id, InputDevice::Gamepad))), r.pad);
    }
    // The longest of the three fixed titles draw can show; an error message in its place is not
    // covered.
    out.emplace_back(ui::tr("Controles: pressione um botão do controle (B cancela)"),
                     UiRect{c.panel.x + CtlPad, c.panel.y + CtlPad, c.panel.w - 2 * CtlPad, CtlTitle});
    return out;
}

// The point is in the layout's reference pixels, before the scale that draw applies.
void ControlsMenu::tap(PauseMenu& menu, float x, float y, const UiRect& screen) {
    const ControlsLayout c = controlsLayout(screen);
    // A tap anywhere, even outside the cells, cancels a waiting capture and clears the last
    // message.
    capturing_.reset();
    message_.clear();
    if (c.back.contains(x, y)) return menu.HideControls();
    if (c.reset.contains(x, y)) {
        std::string error;
        if (!Bindings::global().resetAll(error)) message_ = error;
        return;
    }
    for (const ControlsLayout::Row& r : c.rows) {
        // This just starts the wait; the next input that reaches `key` goes to `capture`.
        if (r.keys.contains(x, y)) capturing_ = std::make_pair(r.action, InputDevice::Keyboard);
        if (r.pad.contains(x, y)) capturing_ = std::make_pair(r.action, InputDevice::Gamepad);
    }
}

void ControlsMenu::capture(const std::string& name) {
    // Needs a capture to be waiting, which `key` checks. The pair is copied, so both values stay
    // good after capturing_ is reset.
    const auto [action, device] = *capturing_;
    const bool pad = name.rfind("pad_", 0) == 0;
    // The cancelling inputs are tested first, so Escape and, for a gamepad cell, the B button
    // cannot be bound from this menu. Escape cancels a gamepad cell too.
    if (name == "escape" || (device == InputDevice::Gamepad && name == "pad_b")) {
        capturing_.reset();
        return;
    }
    if (pad != (device == InputDevice::Gamepad)) return;  // the other device's input: still waiting
    std::string error;
    // The interface's prefix has 4 characters and is not part of the binding's name: "pad_dpup" is
    // bound as "dpup".
    const std::string input = pad ? name.substr(4) : name;
    // One input replaces the action's whole list for that device, so "↑ / W" becomes the single
    // new key. A false result may also mean the file was not written while the binding already
    // holds, so the message is shown and the wait ends either way.
    if (!Bindings::global().set(Bindings::actions()[action].id, device, {input}, error))
        message_ = error;
    else
        message_.clear();
    capturing_.reset();
}

void ControlsMenu::key(PauseMenu& menu, const std::string& name) {
    // Comes before everything else, so while a cell waits, arrows, Enter and the like are
    // candidates for binding and do not move the cursor or close the menu.
    if (capturing_) return capture(name);
    if (name == "escape" || name == "pad_start" || name == "pad_b") {
        menu.HideControls();
        return UiEvents::tell(UiEvents::Kind::Pause, menu.object(), "hide-controls");
    }
    // A gamepad or the keyboard walks the cells: each action's two, then reset and back.
    const int cells = int(Bindings::actions().size()) * 2 + 2;
    if (name == "left" || name == "pad_dpleft")
        cursor_ = std::max(0, cursor_ - 1);
    else if (name == "right" || name == "pad_dpright" || name == "tab")
        cursor_ = std::min(cells - 1, cursor_ + 1);
    else if (name == "up" || name == "pad_dpup")
        cursor_ = std::max(0, cursor_ - 2);
    else if (name == "down" || name == "pad_dpdown")
        cursor_ = std::min(cells - 1, cursor_ + 2);
    else if (name == "return" || name == "pad_a") {
        // Pressing Enter is turned into a tap on the cell. The rectangle and the tap have to use
        // the same screen for the point to hit, so both take this fixed size whatever the real one
        // is. One pixel in from the corner keeps the point off the edge.
        const UiRect r = cellRect(controlsLayout(UiLayout::screen(1280, 720)), cursor_);
        tap(menu, r.x + 1, r.y + 1, UiLayout::screen(1280, 720));
    }
}

void ControlsMenu::draw(ImDrawList& dl, const UiRect& screen, float s, ImFont& font, bool touch) const {
    using namespace ui;
    const ControlsLayout c = controlsLayout(screen);
    // The layout is in reference pixels; s scales it to the pixels being drawn.
    const auto box = [&](const UiRect& r) { return std::make_pair(ImVec2(r.x * s, r.y * s), ImVec2(r.right() * s, r.bottom() * s)); };
    const auto text = [&](const std::string& source, const UiRect& r, ImU32 colour, bool centre) {
        const std::string t = tr(source);
        const auto [a, b] = box(r);
        // The huge width and the zero wrap keep the text on one line, so the size is its full
        // length.
        const ImVec2 size = font.CalcTextSizeA(font.FontSize, 1e9f, 0, t.c_str());
        // Text too wide for its cell starts 4 reference pixels from the left instead of spilling
        // over both sides: 180 wide in a cell of 140 would start at -20. The clip rectangle then
        // cuts its right end.
        const float x = centre ? std::max(a.x + 4 * s, (a.x + b.x - size.x) / 2) : a.x;
        dl.PushClipRect(a, b, true);
        // Rounded down to whole pixels so the glyphs are not blurred.
        dl.AddText(&font, font.FontSize, ImVec2(std::floor(x), std::floor((a.y + b.y - size.y) / 2)), colour, t.c_str());
        dl.PopClipRect();
    };
    const auto button = [&](const std::string& t, const UiRect& r, bool waiting) {
        const auto [a, b] = box(r);
        dl.AddRectFilled(a, b, waiting ? ButtonDown : ButtonColour, Rounding * s);
        if (waiting) dl.AddRect(a, b, FocusRing, Rounding * s, 0, 3 * s);
        text(waiting ? "..." : t, r, TextOn, true);
    };
    // Dims the whole screen first; the panel and everything else is painted over it.
    dl.AddRectFilled(ImVec2(0, 0), ImVec2(screen.w * s, screen.h * s), rgba(0, 0, 0, 0.45f));
    const auto [pa, pb] = box(c.panel);
    dl.AddRectFilled(pa, pb, rgba(0.07f, 0.09f, 0.13f, 1), Rounding * s);
    // A waiting capture takes the title over an error message, and a message over the plain title.
    const std::string title = capturing_
                                  ? (capturing_->second == InputDevice::Keyboard ? "Controles: pressione uma tecla (Esc cancela)"
                                                                                 : "Controles: pressione um botão do controle (B cancela)")
                              : message_.empty() ? "Controles"
                                                 : message_;
    text(title, {c.panel.x + CtlPad, c.panel.y + CtlPad, c.panel.w - 2 * CtlPad, CtlTitle}, CaptionColour, false);
    const Bindings& bindings = Bindings::global();
    for (const ControlsLayout::Row& r : c.rows) {
        const InputAction& a = Bindings::actions()[r.action];
        text(a.label, r.label, CaptionColour, false);
        // True for both cells of the row; the device test below leaves the one that is waiting.
        const bool waiting = capturing_ && capturing_->first == r.action;
        button(input::keyLabels(bindings.get(a.id, InputDevice::Keyboard)), r.keys, waiting && capturing_->second == InputDevice::Keyboard);
        button(input::padLabels(bindings.get(a.id, InputDevice::Gamepad)), r.pad, waiting && capturing_->second == InputDevice::Gamepad);
    }
    // Asked anew at each draw, so a pad plugged in or removed shows without reopening the menu.
    text(gamepads::connectedText(gamepads::connected()), c.pads, CaptionColour, false);
    button("Padrões", c.reset, false);
    button("Voltar", c.back, false);
    // The cursor serves keys and pads, so its ring is left out for touch. It is drawn last, to lie
    // over the cell's fill.
    if (!touch) {
        const auto [a, b] = box(cellRect(c, cursor_));
        dl.AddRect(a, b, FocusRing, Rounding * s, 0, 3 * s);
    }
}

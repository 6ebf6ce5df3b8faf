// The on-screen interface: input handling on the laid-out scene and drawing its controls through
// Dear ImGui's draw lists, with the HUD, the touch buttons and the controls menu over them.
#include "platform/overlay/UiLayer.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/editor/UiInspector.h"
#include "platform/overlay/ControlsMenu.h"
#include "platform/overlay/Hud.h"
#include "platform/overlay/ImGuiBackend.h"
#include "platform/overlay/TouchControls.h"
#include "platform/overlay/UiPalette.h"
#include "platform/services/UiFont.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/PauseMenu.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiEvents.h"
#include "platform/ui/UiLayout.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <sstream>
#include <vector>

namespace {

using namespace ui;

constexpr float KnobRadius = 12;  // a slider's knob, reference pixels

}  // namespace

struct UiLayer::Impl {
    // One queued input. A pointer event is read from `pointer`; a key event uses `name` for the
    // key and `down` for its state; a text event carries its UTF-8 in `name`.
    struct Event {
        enum Kind { Pointer, Key, Text } kind;
        UiPointer pointer;
        std::string name;
        bool down = false;
    };
    std::vector<Event> events;

    // Interaction.
    UiPointer last;
    // Set by each pointer event and cleared by a key that may move the focus. It decides whether
    // the touch buttons show and whether a button can look hovered.
    bool touch = false;
    ObjectRef pressed;  // the control the pointer went down on
    // True from a press on a slider until the release: the slider then follows the pointer even
    // outside its rectangle, and the release activates nothing.
    bool sliding = false;
    ObjectRef focus;
    ObjectRef editing;  // the text field being typed into
    // A working copy of the field's text. The field itself is untouched until commitEdit, which is
    // what lets Escape drop the typing.
    std::string editText;
    bool overControl = false;
    TouchControls touchControls;
    ControlsMenu controls;
    UiInspector inspector;

    // Drawing.
    bool gl = false;
    ImGuiContext* imgui = nullptr;
    std::optional<UiFont> font;
    ImFont* normal = nullptr;
    ImFont* large = nullptr;
    int fontsFor = 0;  // the window height the atlas was built for
    ImGuiBackend backend;

    // This body runs before the members are destroyed, so the context and its atlas go while
    // `font` still holds the bytes the atlas points to. The back end goes after it and makes GL
    // calls, so the GL context must outlive this object.
    ~Impl() {
        if (imgui) ImGui::DestroyContext(imgui);
    }

    // ---- input ------------------------------------------------------------------------------

    static int topModal(const std::vector<UiItem>& items) {
        // The index of the last modal item, or 0 when there is none. Items before it are covered:
        // hit and focusable both start here, so neither the pointer nor the focus reaches behind a
        // modal.
        int first = 0;
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i].modal) first = int(i);
        return first;
    }

    // The control under a point (reference pixels), the topmost drawn last; -1 for none.
    static int hit(const std::vector<UiItem>& items, float x, float y) {
        // Items are drawn in list order, so searching from the end finds the one on top. The test
        // uses tapRect, which may differ from the rectangle that is drawn.
        const int first = topModal(items);
        for (int i = int(items.size()) - 1; i >= first; --i)
            if (items[size_t(i)].interactive() && items[size_t(i)].tapRect().contains(x, y)) return i;
        return -1;
    }

    // The first component found decides alone: a button that is not interactable refuses the tap
    // without trying the others. An item with none of the three takes taps only as a foldable
    // panel's header.
    static bool takesTaps(const UiItem& i) {
        if (Button* b = i.object->getComponent<Button>()) return b->interactable();
        if (Slider* s = i.object->getComponent<Slider>()) return s->isActiveAndEnabled();
        if (InputField* f = i.object->getComponent<InputField>()) return f->isActiveAndEnabled();
        return i.header();
    }

    void slideTo(const UiItem& i, float x) {
        Slider* s = i.object->getComponent<Slider>();
        // A slider no wider than its knob has no track to measure along, and the division below
        // would be by zero or less.
        if (!s || i.rect.w <= 2 * KnobRadius) return;
        // The knob's centre travels from one radius inside the left edge to one inside the right.
        // On a slider 224 wide the track is 200, so a pointer 112 from the left gives (112 - 12) /
        // 200 = 0.5. Beyond the ends the value stays at its minimum or maximum.
        const float t = std::clamp((x - i.rect.x - KnobRadius) / (i.rect.w - 2 * KnobRadius), 0.0f, 1.0f);
        s->slide(s->minValue + t * (s->maxValue - s->minValue));
    }

    // Hands the typed text to the field, if it still exists, and ends the typing either way.
    void commitEdit() {
        if (InputField* f = editing ? editing->getComponent<InputField>() : nullptr) f->type(editText);
        editing = {};
        editText.clear();
    }

    // What a completed tap, Return or the gamepad's A does: clicks a button, starts typing in a
    // field with its present text, or folds and unfolds a panel. Callers pick items that passed
    // takesTaps; a field is checked again because a tap ends some time after its press.
    void activate(UiItem& i) {
        if (Button* b = i.object->getComponent<Button>()) {
            b->click();
        } else if (InputField* f = i.object->getComponent<InputField>()) {
            if (!f->isActiveAndEnabled()) return;
            editing = i.object->ref();
            editText = f->text;
        } else if (i.header()) {
            RectLayout* l = i.object->getComponent<RectLayout>();
            l->unfolded = !l->unfolded;
        }
    }

    // Presses and releases are found by comparing with the last pointer state, so several moves
    // with the button down make one press. A tap takes effect on the release, and only over the
    // control it began on; a slider already moves on the press.
    void pointerEvent(Engine& engine, const UiPointer& p, std::vector<UiItem>& items, float scale, const UiRect& screen) {
        touch = p.touch;
        const float x = p.x / scale, y = p.y / scale;
        const bool press = p.down && !last.down, release = !p.down && last.down;
        // Stored before any early return, since a state missed here would make the next event look
        // like a new press or release.
        last = p;
        // The controls menu takes the pointer whole: a press goes to it, and nothing reaches the
        // scene's items below.
        if (PauseMenu* menu = PauseMenu::in(engine); menu && menu->controlsShown()) {
            if (press) controls.tap(*menu, x, y, screen);
            return;
        }
        if (press) {
            // Pressing anywhere keeps what was typed, unlike Escape. It comes before the touch
            // buttons and the hit test, so even a press on empty space ends the typing.
            if (editing) commitEdit();
            if (TouchControls::shown(engine, touch) && touchControls.press(engine, x, y, screen)) return;
            const int h = hit(items, x, y);
            // A tap outside an unfolded panel folds it, and does nothing else.
            for (UiItem& i : items)
                if (i.header() && i.layout->unfolded && !i.rect.contains(x, y)) {
                    // The hit was found in the layout with the panel still open, so a control
                    // inside the panel keeps its tap. Any other press stops here and does not act
                    // on what lay beside the panel.
                    i.layout->unfolded = false;
                    if (h < 0 || !items[size_t(h)].rect.inside(i.rect)) return;
                }
            if (h < 0 || !takesTaps(items[size_t(h)])) return;
            UiItem& i = items[size_t(h)];
            // Remembered as a reference to the object, not as an index, because the items are laid
            // out anew before the release comes.
            pressed = i.object->ref();
            focus = {};
            if (i.widget == UiWidget::Slider) {
                sliding = true;
                slideTo(i, x);
            }
            return;
        }
        // Runs for the release too, so the slider ends where the pointer was let go and not at the
        // last move before it.
        if ((p.down || release) && sliding)
            for (UiItem& i : items)
                if (i.object->ref() == pressed) slideTo(i, x);
        if (release) {
            // The press that holds a touch button never set `pressed`, so letting the key go is
            // all there is to do.
            if (touchControls.pressed()) {
                touchControls.release(engine);
                return;
            }
            const int h = hit(items, x, y);
            // Sliding off a control before letting go cancels the tap, as the item under the
            // release is then another one or none.
            if (!sliding && h >= 0 && items[size_t(h)].object->ref() == pressed) activate(items[size_t(h)]);
            pressed = {};
            sliding = false;
        }
    }

    // The controls focus moves between: shown, tappable, outside anything a modal covers.
    static std::vector<size_t> focusable(const std::vector<UiItem>& items) {
        std::vector<size_t> out;
        for (size_t i = size_t(topModal(items)); i < items.size(); ++i)
            if (items[i].interactive() && takesTaps(items[i])) out.push_back(i);
        return out;
    }

    // The nearest control in a direction from the focused one (dx, dy one of -1, 0, 1).
    static size_t nearest(const std::vector<UiItem>& items, const std::vector<size_t>& candidates, size_t from, float dx, float dy) {
        // Distances run between the centres of the tap rectangles. When nothing lies in the
        // direction asked for, `from` is returned and the focus stays put.
        const UiRect& a = items[from].tapRect();
        const float ax = a.x + a.w / 2, ay = a.y + a.h / 2;
        size_t best = from;
        float bestScore = 1e30f;
        for (size_t c : candidates) {
            if (c == from) continue;
            const UiRect& b = items[c].tapRect();
            const float vx = b.x + b.w / 2 - ax, vy = b.y + b.h / 2 - ay;
            const float along = vx * dx + vy * dy;
            // Skips controls behind the focused one or level with it, with a pixel of tolerance
            // for rounding.
            if (along <= 1) continue;
            const float across = std::fabs(vx * dy - vy * dx);
            // Straying sideways costs double. Moving right, a control at (100, 0) scores 100 and
            // one at (60, 30) scores 60 + 2 * 30 = 120, so the one straight ahead wins though it
            // is farther.
            const float score = along + 2 * across;
            if (score < bestScore) bestScore = score, best = c;
        }
        return best;
    }

    // Key releases are ignored. The order of the checks is the order of priority: a binding being
    // awaited, the controls menu, the inspector's key, the field being typed into, then folding,
    // pausing and the focus.
    void keyEvent(Engine& engine, const std::string& name, bool down, std::vector<UiItem>& items) {
        if (!down) return;
        // Must come first, so that a key with a meaning of its own below, such as F1 or Escape,
        // reaches the binding instead.
        if (controls.waiting()) return controls.capture(name);
        if (PauseMenu* menu = PauseMenu::in(engine); menu && menu->controlsShown()) return controls.key(*menu, name);
        if (name == "f1") {
            inspector.toggle();
            return;
        }
        if (editing) {
            if (name == "return" || name == "pad_a")
                commitEdit();
            else if (name == "escape" || name == "pad_b")
                editing = {}, editText.clear();
            else if (name == "backspace" && !editText.empty()) {
                // Steps back over UTF-8 continuation bytes (10xxxxxx) to remove a whole character.
                // For "é", bytes C3 A9, the cut moves from A9 to C3 and both go.
                size_t cut = editText.size() - 1;
                while (cut > 0 && (static_cast<unsigned char>(editText[cut]) & 0xC0) == 0x80) --cut;
                editText.erase(cut);
            }
            // While a field is open its keys end here, so the arrows, Tab and Escape neither move
            // the focus nor open the pause menu.
            return;
        }
        if (name == "escape" || name == "pad_start") {
            for (UiItem& i : items)
                if (i.header() && i.layout->unfolded) {
                    // One press folds one panel. The pause menu is toggled only by a press that
                    // finds no panel unfolded.
                    i.layout->unfolded = false;
                    return;
                }
            if (PauseMenu* p = PauseMenu::in(engine)) {
                p->Toggle();
                // Told after the toggle, so isOpen already gives the new state.
                UiEvents::tell(UiEvents::Kind::Pause, p->object(), p->isOpen() ? "open" : "resume");
            }
            return;
        }
        const std::vector<size_t> candidates = focusable(items);
        if (candidates.empty()) return;
        touch = false;
        // The focused object is looked up again on each key. If it is gone, hidden or covered by a
        // modal, `found` stays false and navigation starts over from the first candidate.
        size_t current = candidates.front();
        bool found = false;
        for (size_t c : candidates)
            if (items[c].object->ref() == focus) current = c, found = true;
        const auto moveTo = [&](size_t c) { focus = items[c].object->ref(); };
        if (name == "tab") {
            if (!found) return moveTo(candidates.front());
            const auto it = std::find(candidates.begin(), candidates.end(), current);
            // Tab goes through the items in layout order and wraps from the last to the first.
            return moveTo(std::next(it) == candidates.end() ? candidates.front() : *std::next(it));
        }
        float dx = 0, dy = 0;
        if (name == "up" || name == "pad_dpup")
            dy = -1;
        else if (name == "down" || name == "pad_dpdown")
            dy = 1;
        else if (name == "left" || name == "pad_dpleft")
            dx = -1;
        else if (name == "right" || name == "pad_dpright")
            dx = 1;
        if (dx != 0 || dy != 0) {
            // The arrows drive the car until the player moves the focus with Tab or a tap.
            if (!found && (name.rfind("pad_", 0) != 0) && TouchControls::drivingNow(engine)) return;
            // With nothing focused, the first arrow only brings the focus up and does not move it.
            if (!found) return moveTo(candidates.front());
            UiItem& f = items[current];
            if (f.widget == UiWidget::Slider && dx != 0) {
                Slider* s = f.object->getComponent<Slider>();
                // Left and right change a focused slider instead of leaving it: by 1 for whole
                // numbers, else by a tenth of the range, so 0.1 on a slider from 0 to 1. Up and
                // down still move the focus away.
                s->slide(s->value() + dx * (s->wholeNumbers ? 1.0f : (s->maxValue - s->minValue) / 10));
                return;
            }
            return moveTo(nearest(items, candidates, current, dx, dy));
        }
        // Needs a control that is really focused: `current` falls back to the first candidate,
        // which must not be activated by a stray Return.
        if ((name == "return" || name == "pad_a") && found) activate(items[current]);
    }

    // Runs the queued input in the order it came, against the layout draw has just computed, then
    // brings the state that depends on it up to date. Text that arrives while no field is open is
    // dropped.
    void handle(Engine& engine, std::vector<UiItem>& items, float scale, const UiRect& screen) {
        std::vector<Event> queue;
        // The queue is emptied before anything is handled, so an event added meanwhile waits for
        // the next frame and cannot disturb the loop.
        queue.swap(events);
        for (const Event& e : queue) {
            if (e.kind == Event::Pointer)
                pointerEvent(engine, e.pointer, items, scale, screen);
            else if (e.kind == Event::Key)
                keyEvent(engine, e.name, e.down, items);
            else if (editing)
                editText += e.name;
        }
        // If the field's panel was closed, the typing is dropped without being committed.
        // Otherwise wantsKeyboard would go on claiming the keyboard for a field no longer shown.
        if (editing && !editing->activeInHierarchy()) editing = {}, editText.clear();
        // The buttons can vanish under the finger, for example when the pause menu opens. Without
        // this the car would keep its key held until the finger lifts.
        if (touchControls.pressed() && !TouchControls::shown(engine, touch)) touchControls.release(engine);
        const int h = hit(items, last.x / scale, last.y / scale);
        // Kept for wantsPointer, which is asked between frames. A held touch button still counts
        // after the finger has slid off it.
        overControl = h >= 0 || touchControls.pressed();
    }

    // ---- drawing ----------------------------------------------------------------------------

    bool buildFonts(int height, std::string& error) {
        // The glyphs are rasterised at their size in window pixels, so a new window height needs a
        // new atlas, while a change of width alone does not.
        if (height == fontsFor && normal) return true;
        ImGuiIO& io = ImGui::GetIO();
        // This frees the old fonts, so `normal` and `large` are stale until they are set again
        // below. It must happen before NewFrame, as the atlas is locked during a frame.
        io.Fonts->Clear();
        // Latin-1, the dashes (the job objective line), the arrows, the touch buttons' triangles
        // and the quality buttons' tick.
        static const ImWchar ranges[] = {0x0020, 0x00FF, 0x2013, 0x2014, 0x2190, 0x2193, 0x25B2, 0x25C0, 0x2713, 0x2713, 0};
        ImFontConfig config;
        // The font's bytes belong to `font`. Without this the atlas would free memory it does not
        // own. The const_cast further down is there for the call's signature.
        config.FontDataOwnedByAtlas = false;
        const float scale = UiLayout::scale(height);
        auto* data = const_cast<unsigned char*>(font->bytes().data());
        const int size = int(font->bytes().size());
        // The lower limits keep the fonts usable in a very small window, where the scaled size
        // would approach zero.
        normal = io.Fonts->AddFontFromMemoryTTF(data, size, std::max(6.0f, RectLayout::TextSize * scale), &config, ranges);
        large = io.Fonts->AddFontFromMemoryTTF(data, size, std::max(8.0f, RectLayout::LargeTextSize * scale), &config, ranges);
        if (!normal || !large) {
            error = "the font atlas could not be built";
            return false;
        }
        if (!backend.uploadFonts(*io.Fonts, error)) return false;
        // Recorded only once the texture is uploaded, so a failed build is not taken for a
        // finished one.
        fontsFor = height;
        return true;
    }

    // Draws one laid-out item; window pixels are reference pixels times `s`.
    void drawItem(ImDrawList& dl, const UiItem& i, float s) {
        const ImVec2 a(i.rect.x * s, i.rect.y * s), b(i.rect.right() * s, i.rect.bottom() * s);
        const RectLayout& l = *i.layout;
        // A button of one sign ("<", ">", "!") shows it large, as an icon.
        const Button* asButton = i.widget == UiWidget::Button ? i.object->getComponent<Button>() : nullptr;
        // Counts characters, not bytes, so a single sign of several UTF-8 bytes is an icon as
        // well. The label is measured before translation.
        const bool icon = asButton && !asButton->label.empty() && decodeUtf8(asButton->label).size() == 1;
        ImFont* f = l.large || icon ? large : normal;
        const float size = f->FontSize;
        const float pad = RectLayout::TextPadding * s;
        const bool focused = focus && i.object->ref() == focus;
        // Text straight over the 3D frame gets a dark shadow, so it reads on a white road too.
        const float drop = std::max(1.0f, 1.5f * s);
        const auto shadowed = [&](ImFont* font, ImVec2 at, ImU32 colour, const std::string& text) {
            dl.AddText(font, font->FontSize, ImVec2(at.x + drop, at.y + drop), rgba(0, 0, 0, 0.8f), text.c_str());
            dl.AddText(font, font->FontSize, at, colour, text.c_str());
        };
        const auto centred = [&](const std::string& text, ImU32 colour, ImVec2 from, ImVec2 to, bool shadow = false) {
            const ImVec2 t = f->CalcTextSizeA(size, 1e9f, 0, text.c_str());
            // Rounded down to whole pixels, as glyphs placed between pixels are smeared by the
            // texture's linear filter.
            const ImVec2 at(std::floor((from.x + to.x - t.x) / 2), std::floor((from.y + to.y - t.y) / 2));
            if (shadow)
                shadowed(f, at, colour, text);
            else
                dl.AddText(f, size, at, colour, text.c_str());
        };
        // A title stands to the left of its control, captionWidth away, and level with its middle.
        // Panels are left out because they draw their title themselves.
        const auto caption = [&]() {
            if (l.title.empty() || i.widget == UiWidget::Panel) return;
            const float top = (i.rect.y + i.rect.h / 2) * s - normal->FontSize / 2;
            shadowed(normal, ImVec2(a.x - l.captionWidth * s, top), CaptionColour, tr(l.title));
        };
        // Only panels that are not modal get rounded corners here; other backgrounds are filled to
        // their edges.
        if (l.background.a > 0) dl.AddRectFilled(a, b, rgba(l.background), i.widget == UiWidget::Panel && !l.modal ? Rounding * s : 0);
        switch (i.widget) {
            case UiWidget::Panel:
                if (i.header()) {
                    const UiRect h = i.headerRect();
                    const ImVec2 ha(h.x * s, h.y * s), hb(h.right() * s, h.bottom() * s);
                    // Only the header is coloured as a button, and the sign after its title tells
                    // whether the panel is unfolded.
                    dl.AddRectFilled(ha, hb, focused ? ButtonHover : ButtonColour, Rounding * s);
                    centred(tr(l.title) + (l.unfolded ? "  \xE2\x96\xBC" : "  \xE2\x96\xB2"), TextOn, ha, hb);
                } else if (!l.title.empty()) {
                    dl.AddText(
                        normal, normal->FontSize,
                        ImVec2(a.x + pad + l.padding * s, a.y + (RectLayout::TitleHeight * s - normal->FontSize) / 2 + l.padding * s / 2),
                        CaptionColour, tr(l.title).c_str());
                }
                break;
            case UiWidget::Label: {
                const TextLabel* t = i.object->getComponent<TextLabel>();
                // The text is translated whole and split afterwards, so the translation may break
                // its lines elsewhere.
                std::istringstream lines(tr(t->text));
                std::vector<std::string> all;
                for (std::string line; std::getline(lines, line);) all.push_back(line);
                // The block of lines is centred in height: three lines of 20 in a rectangle of 100
                // start 20 down. Text taller than its rectangle starts at the top and runs out
                // below.
                float y = a.y + std::max(0.0f, ((b.y - a.y) - float(all.size()) * size) / 2);
                for (const std::string& line : all) {
                    if (l.centred)
                        centred(line, rgba(t->color), ImVec2(a.x, y), ImVec2(b.x, y + size), true);
                    else
                        shadowed(f, ImVec2(a.x, y), rgba(t->color), line);
                    y += size;
                }
                caption();
                break;
            }
            case UiWidget::Button: {
                const Button* btn = i.object->getComponent<Button>();
                const bool on = btn->interactable();
                const bool down = pressed && pressed == i.object->ref();
                // The pointer is kept in window pixels, hence the division. After a touch it rests
                // where the finger lifted, which would leave that button looking hovered.
                const bool hover = !touch && i.rect.contains(last.x / s, last.y / s);
                const bool lit = on && btn->lit && !down;
                // The first state that applies wins: off hides all the others, and being pressed
                // hides the lit look, since `lit` is false while the button is down.
                dl.AddRectFilled(a, b,
                                 !on     ? ButtonOff
                                 : down  ? ButtonDown
                                 : lit   ? (hover ? ButtonLitHover : ButtonLit)
                                 : hover ? ButtonHover
                                         : ButtonColour,
                                 Rounding * s);
                centred(tr(btn->label), !on ? TextOff : lit ? TextOnLit : TextOn, a, b);
                caption();
                break;
            }
            case UiWidget::Slider: {
                const Slider* sl = i.object->getComponent<Slider>();
                const float range = sl->maxValue - sl->minValue;
                // A slider whose minimum and maximum are equal shows its knob at the left instead
                // of dividing by zero.
                const float t = range > 0 ? std::clamp((sl->value() - sl->minValue) / range, 0.0f, 1.0f) : 0;
                // The knob stays inside the slider's rectangle, so the track ends a knob short.
                const float mid = (a.y + b.y) / 2, knob = KnobRadius * s, x0 = a.x + knob, x1 = b.x - knob;
                dl.AddRectFilled(ImVec2(x0, mid - 3 * s), ImVec2(x1, mid + 3 * s), TrackColour, 3 * s);
                dl.AddRectFilled(ImVec2(x0, mid - 3 * s), ImVec2(x0 + t * (x1 - x0), mid + 3 * s), ButtonColour, 3 * s);
                dl.AddCircleFilled(ImVec2(x0 + t * (x1 - x0), mid), knob, sl->isActiveAndEnabled() ? KnobColour : TextOff);
                caption();
                break;
            }
            case UiWidget::Field: {
                const InputField* in = i.object->getComponent<InputField>();
                const bool typing = editing && editing == i.object->ref();
                dl.AddRectFilled(a, b, FieldColour, Rounding * s);
                dl.AddRect(a, b, typing ? FocusRing : TrackColour, Rounding * s, 0, 1.5f * s);
                // While typing, the working copy is shown with a bar as the cursor. The bar keeps
                // the string from being empty, so the placeholder does not appear behind it.
                const std::string shown = typing ? editText + "|" : in->text;
                const std::string placeholder = tr(in->placeholder);
                const bool empty = shown.empty();
                dl.AddText(f, size, ImVec2(a.x + pad, (a.y + b.y - size) / 2), empty ? Placeholder : TextOn,
                           empty ? placeholder.c_str() : shown.c_str());
                caption();
                break;
            }
        }
        // Drawn last, so the ring lies over the control's own fill.
        if (focused && i.widget != UiWidget::Label) dl.AddRect(a, b, FocusRing, Rounding * s, 0, 3 * s);
    }

    // The HUD's own pieces, over the scene's interface and under anything modal.
    void drawHud(ImDrawList& dl, Engine& engine, const UiRect& screen, float s, unsigned mapTexture) {
        hud::drawMinimap(dl, engine, screen, s, mapTexture);
        if (TouchControls::shown(engine, touch)) touchControls.draw(dl, screen, s, *normal);
    }
};

UiRect UiLayer::minimapRect(const UiRect& screen) { return hud::minimapRect(screen); }

std::vector<std::pair<std::string, UiRect>> UiLayer::controlsTexts(const UiRect& screen) { return ControlsMenu::texts(screen); }

std::vector<UiRect> UiLayer::touchButtonRects(const UiRect& screen) { return TouchControls::rects(screen); }

UiLayer::UiLayer() : impl_(std::make_unique<Impl>()) {}
UiLayer::~UiLayer() = default;

bool UiLayer::init(std::string& error) {
    if (impl_->gl) return true;
    std::string fontError;
    impl_->font = UiFont::load(UiFont::defaultPath(), fontError);
    if (!impl_->font) {
        error = fontError;
        return false;
    }
    // The context has to be current before GetIO and before any other ImGui call. If a later step
    // fails, the destructor still frees it.
    impl_->imgui = ImGui::CreateContext();
    ImGui::SetCurrentContext(impl_->imgui);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // the inspector keeps no window file
    io.LogFilename = nullptr;
    io.BackendRendererName = "vilarejo-gl3";
    io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
    if (!impl_->backend.init(error)) return false;
    // Set last: until then draw handles input but does not touch ImGui's frame or the back end.
    impl_->gl = true;
    return true;
}

// Pointer, key and text events are only queued here. They take effect in the next draw, in the
// order they came.
void UiLayer::pointer(const UiPointer& p) { impl_->events.push_back({Impl::Event::Pointer, p, {}, p.down}); }
void UiLayer::key(const std::string& name, bool down) { impl_->events.push_back({Impl::Event::Key, {}, name, down}); }
void UiLayer::text(const std::string& utf8) { impl_->events.push_back({Impl::Event::Text, {}, utf8, false}); }
// Also true while the inspector is open at all, even if none of its windows asks for the keyboard.
bool UiLayer::wantsKeyboard() const { return bool(impl_->editing) || impl_->controls.waiting() || impl_->inspector.open(); }
bool UiLayer::wantsPointer() const { return impl_->overControl || impl_->inspector.wantsPointer(); }
bool UiLayer::touchMode() const { return impl_->touch; }
void UiLayer::setSceneFiles(std::function<std::optional<std::filesystem::path>(const std::string&)> files) {
    impl_->inspector.setSceneFiles(std::move(files));
}

std::string UiLayer::focusedPath() const {
    const SceneObject* o = impl_->focus.get();
    return o ? o->path() : "";
}

// One frame: input against a first layout, then a second layout for drawing, since the input may
// have changed it. The inspector gets its events first, and the scene gets those it leaves.
void UiLayer::draw(Engine& engine, int width, int height, unsigned mapTexture) {
    Impl& m = *impl_;
    // A window without a size, such as a minimised one, has no layout. The events stay queued
    // until a frame has a size again.
    if (width <= 0 || height <= 0) return;
    const UiRect screen = UiLayout::screen(width, height);
    const float s = UiLayout::scale(height);
    std::vector<UiItem> items = UiLayout::compute(engine, screen);
    // The inspector takes the pointer while it is over its windows.
    if (m.inspector.wantsPointer()) {
        // `last` follows the pointer here as well, so dragging off an inspector window with the
        // button down does not look like a press on the scene.
        for (const Impl::Event& e : m.events)
            if (e.kind == Impl::Event::Pointer) m.inspector.pointer(e.pointer.x, e.pointer.y, e.pointer.down), m.last = e.pointer;
        std::erase_if(m.events, [](const Impl::Event& e) { return e.kind == Impl::Event::Pointer; });
    }
    if (m.inspector.open()) {
        // F1 is held back from the inspector and also survives the erasing below, so that keyEvent
        // can always see it, which is how the inspector gets closed again.
        for (const Impl::Event& e : m.events)
            if (e.kind == Impl::Event::Text)
                m.inspector.text(e.name);
            else if (e.kind == Impl::Event::Key && e.name != "f1")
                m.inspector.key(e.name, e.down);
        // The scene loses keys and text only when the inspector asks for the keyboard. Otherwise
        // both receive them.
        if (m.inspector.wantsKeyboard())
            std::erase_if(m.events, [](const Impl::Event& e) { return e.kind != Impl::Event::Pointer && e.name != "f1"; });
    }
    m.handle(engine, items, s, screen);
    // Repeated on each open frame, since a pointer that does not move sends no event; this also
    // covers the frame in which F1 opened the inspector.
    if (m.inspector.open()) m.inspector.pointer(m.last.x, m.last.y, m.last.down);
    // Without a working back end the frame ends here, with its input already handled.
    if (!m.gl) return;

    ImGui::SetCurrentContext(m.imgui);
    std::string error;
    if (!m.buildFonts(height, error)) {
        logError("The interface is not drawn: " + error);
        // Stops the drawing for the frames that follow, so the error is not logged again on each
        // of them.
        m.gl = false;
        return;
    }
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(float(width), float(height));
    // ImGui needs a time step above zero, and the engine's can be 0, for example in a first frame.
    io.DeltaTime = std::max(1e-4f, engine.time().deltaTime);
    m.inspector.feed(io);
    ImGui::NewFrame();
    // Laid out again after the input: a click may have opened or closed a panel.
    items = UiLayout::compute(engine, screen);
    // The background list lies beneath ImGui's own windows, so the inspector's windows cover
    // whatever is drawn through `dl`.
    ImDrawList& dl = *ImGui::GetBackgroundDrawList();
    // The HUD's own pieces go over the scene's interface and under anything modal.
    size_t firstModal = 0;
    while (firstModal < items.size() && !items[firstModal].modal) ++firstModal;
    for (size_t i = 0; i < items.size(); ++i) {
        // Reached at most once, just before the first modal item, so the HUD is dimmed along with
        // the scene's interface while the modal and the items after it stay bright.
        if (i == firstModal) {
            m.drawHud(dl, engine, screen, s, mapTexture);
            // What a modal panel shields is dimmed behind it.
            dl.AddRectFilled(ImVec2(0, 0), ImVec2(float(width), float(height)), rgba(0, 0, 0, 0.45f));
        }
        m.drawItem(dl, items[i], s);
    }
    // With no modal the loop never met firstModal, so the HUD is drawn here instead, over all the
    // items and without dimming.
    if (firstModal == items.size()) m.drawHud(dl, engine, screen, s, mapTexture);
    if (PauseMenu* menu = PauseMenu::in(engine); menu && menu->controlsShown()) m.controls.draw(dl, screen, s, *m.normal, m.touch);
    // Comes after the controls menu in the same list, so no menu can hide the notice.
    hud::drawSaveNotice(dl, engine, screen, s, *m.normal);
    m.inspector.draw(engine, m.normal);
    // Closes the frame and builds the data that GetDrawData returns, so the inspector must have
    // drawn before it and the back end must run after it.
    ImGui::Render();
    m.backend.render(*ImGui::GetDrawData(), width, height);
}

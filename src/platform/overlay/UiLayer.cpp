// The on-screen interface: input handling on the laid-out scene, drawing through Dear ImGui's
// draw lists and font atlas, and a small OpenGL 3 back end for ImGui's draw data.
#include "platform/overlay/UiLayer.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Bindings.h"
#include "platform/input/Gamepads.h"
#include "platform/input/KeyNames.h"
#include "platform/core/Log.h"
#include "platform/render/GlApi.h"
#include "platform/store/ProgressStore.h"
#include "platform/ui/Button.h"
#include "platform/services/Catalogue.h"
#include "platform/ui/InputField.h"
#include "platform/ui/PauseMenu.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiEvents.h"
#include "platform/services/UiFont.h"
#include "platform/editor/UiInspector.h"
#include "platform/ui/UiLayout.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/WalkingController.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <sstream>
#include <vector>

namespace {

// A text as the player's language shows it (the game keeps the Portuguese).
std::string tr(const std::string& source) { return Catalogue::global().shown(source); }

constexpr float Rounding = 6;
// Where the notice that progress is not being saved begins, under the minimap (reference pixels).
constexpr float SaveNoticeTop = 206;
constexpr float KnobRadius = 12;  // a slider's knob, reference pixels

ImU32 rgba(float r, float g, float b, float a = 1) { return ImGui::ColorConvertFloat4ToU32(ImVec4(r, g, b, a)); }
ImU32 rgba(const Color& c) { return rgba(c.r, c.g, c.b, c.a); }

const ImU32 ButtonColour = rgba(0.20f, 0.36f, 0.62f, 0.95f);
const ImU32 ButtonHover = rgba(0.26f, 0.44f, 0.74f, 0.95f);
const ImU32 ButtonDown = rgba(0.14f, 0.26f, 0.48f, 1.0f);
const ImU32 ButtonOff = rgba(0.30f, 0.30f, 0.32f, 0.85f);
// A switch that is on: the indicators' amber, with dark text.
const ImU32 ButtonLit = rgba(0.96f, 0.66f, 0.12f, 0.97f);
const ImU32 ButtonLitHover = rgba(1.0f, 0.76f, 0.30f, 0.97f);
const ImU32 TextOnLit = rgba(0.08f, 0.06f, 0.02f, 1);
const ImU32 TextOff = rgba(0.62f, 0.62f, 0.64f, 1);
const ImU32 TextOn = rgba(1, 1, 1, 1);
const ImU32 FocusRing = rgba(1.0f, 0.82f, 0.20f, 1);
const ImU32 FieldColour = rgba(0.04f, 0.05f, 0.08f, 0.95f);
const ImU32 Placeholder = rgba(0.55f, 0.58f, 0.62f, 1);
const ImU32 CaptionColour = rgba(0.92f, 0.94f, 0.98f, 1);
const ImU32 TrackColour = rgba(0.35f, 0.38f, 0.45f, 1);
const ImU32 KnobColour = rgba(0.95f, 0.95f, 0.98f, 1);

// The touch driving buttons, in reference pixels: each holds the engine key a keyboard's
// arrow would.
struct TouchButton {
    const char* key;
    const char* label;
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

// The minimap, top right, in reference pixels.
constexpr float MapSize = 180;
constexpr float MapMargin = 16;

UiRect touchRect(const TouchButton& b, const UiRect& screen) {
    const float x = b.ax == 0 ? b.x : screen.w + b.x;
    return {x, b.y, TouchSize, TouchSize};
}

// The controls list over the pause menu: every action with its keyboard and gamepad inputs,
// in two columns, then the gamepads plugged in by name, "reset" and "back". Reference pixels,
// centred on the screen.
struct ControlsLayout {
    struct Row {
        size_t action;
        UiRect label, keys, pad;
    };
    UiRect panel, pads, reset, back;
    std::vector<Row> rows;
};
// The label column takes the longest action's label ("Frear, dar ré / andar para trás"), the
// cells two inputs shown short ("↑ / W", "RT / LS ↑").
constexpr float CtlLabelW = 300, CtlCellW = 140, CtlGap = 6, CtlRow = 44, CtlPad = 10, CtlTitle = 30, CtlColumnGap = 20;

ControlsLayout controlsLayout(const UiRect& screen) {
    ControlsLayout out;
    const size_t n = Bindings::actions().size(), perColumn = (n + 1) / 2;
    const float columnW = CtlLabelW + 2 * (CtlGap + CtlCellW);
    const float w = 2 * columnW + CtlColumnGap + 2 * CtlPad;
    const float h = 2 * CtlPad + CtlTitle + float(perColumn + 1) * (CtlRow + CtlGap);
    out.panel = {(screen.w - w) / 2, (screen.h - h) / 2, w, h};
    for (size_t i = 0; i < n; ++i) {
        const float x = out.panel.x + CtlPad + float(i / perColumn) * (columnW + CtlColumnGap);
        const float y = out.panel.y + CtlPad + CtlTitle + float(i % perColumn) * (CtlRow + CtlGap);
        out.rows.push_back({i,
                            {x, y, CtlLabelW, CtlRow},
                            {x + CtlLabelW + CtlGap, y, CtlCellW, CtlRow},
                            {x + CtlLabelW + 2 * CtlGap + CtlCellW, y, CtlCellW, CtlRow}});
    }
    const float by = out.panel.bottom() - CtlPad - CtlRow;
    out.back = {out.panel.right() - CtlPad - 160, by, 160, CtlRow};
    out.reset = {out.back.x - CtlGap - 200, by, 200, CtlRow};
    out.pads = {out.panel.x + CtlPad, by, out.reset.x - CtlGap - out.panel.x - CtlPad, CtlRow};
    return out;
}

const char* const VertexShader = R"(
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 uv;
layout(location = 2) in vec4 colour;
uniform mat4 projection;
out vec2 fragUv;
out vec4 fragColour;
void main() {
    fragUv = uv;
    fragColour = colour;
    gl_Position = projection * vec4(position, 0.0, 1.0);
}
)";

const char* const FragmentShader = R"(
uniform sampler2D image;
in vec2 fragUv;
in vec4 fragColour;
out vec4 outColour;
void main() { outColour = fragColour * texture(image, fragUv); }
)";

}  // namespace

struct UiLayer::Impl {
    struct Event {
        enum Kind { Pointer, Key, Text } kind;
        UiPointer pointer;
        std::string name;
        bool down = false;
    };
    std::vector<Event> events;

    // Interaction.
    UiPointer last;
    bool touch = false;
    ObjectRef pressed;      // the control the pointer went down on
    int pressedTouch = -1;  // or the touch driving button
    bool sliding = false;
    ObjectRef focus;
    ObjectRef editing;  // the text field being typed into
    std::string editText;
    bool overControl = false;
    std::vector<std::string> heldKeys;  // engine keys the touch buttons hold
    // The controls list waiting for the input to bind to an action (the action's index).
    std::optional<std::pair<size_t, InputDevice>> capturing;
    std::string controlsMessage;
    int controlsCursor = 0;

    static UiRect cellRect(const ControlsLayout& c, int cell) {
        const size_t row = size_t(cell / 2);
        if (row < c.rows.size()) return cell % 2 ? c.rows[row].pad : c.rows[row].keys;
        return cell % 2 ? c.back : c.reset;
    }
    UiInspector inspector;

    // Drawing.
    bool gl = false;
    ImGuiContext* imgui = nullptr;
    std::optional<UiFont> font;
    ImFont* normal = nullptr;
    ImFont* large = nullptr;
    int fontsFor = 0;  // the window height the atlas was built for
    GLuint program = 0, vao = 0, vbo = 0, ebo = 0, fontTexture = 0;
    GLint projection = -1, image = -1;

    ~Impl() {
        if (gl) {
            glDeleteTextures(1, &fontTexture);
            glDeleteBuffers(1, &vbo);
            glDeleteBuffers(1, &ebo);
            glDeleteVertexArrays(1, &vao);
            glDeleteProgram(program);
        }
        if (imgui) ImGui::DestroyContext(imgui);
    }

    // ---- input ------------------------------------------------------------------------------

    static int topModal(const std::vector<UiItem>& items) {
        int first = 0;
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i].modal) first = int(i);
        return first;
    }

    // The control under a point (reference pixels), the topmost drawn last; -1 for none.
    static int hit(const std::vector<UiItem>& items, float x, float y) {
        const int first = topModal(items);
        for (int i = int(items.size()) - 1; i >= first; --i)
            if (items[size_t(i)].interactive() && items[size_t(i)].tapRect().contains(x, y)) return i;
        return -1;
    }

    static bool takesTaps(const UiItem& i) {
        if (Button* b = i.object->getComponent<Button>()) return b->interactable();
        if (Slider* s = i.object->getComponent<Slider>()) return s->isActiveAndEnabled();
        if (InputField* f = i.object->getComponent<InputField>()) return f->isActiveAndEnabled();
        return i.header();
    }

    static bool drivingNow(Engine& engine) {
        for (VehicleController* v : engine.findComponents<VehicleController>())
            if (v->isActiveAndEnabled() && v->takesInput()) return true;
        for (WalkingController* w : engine.findComponents<WalkingController>())
            if (w->isActiveAndEnabled()) return true;
        return false;
    }

    bool touchButtonsShown(Engine& engine) const { return touch && drivingNow(engine) && !PauseMenu::openIn(engine); }

    void slideTo(const UiItem& i, float x) {
        Slider* s = i.object->getComponent<Slider>();
        if (!s || i.rect.w <= 2 * KnobRadius) return;
        const float t = std::clamp((x - i.rect.x - KnobRadius) / (i.rect.w - 2 * KnobRadius), 0.0f, 1.0f);
        s->slide(s->minValue + t * (s->maxValue - s->minValue));
    }

    void commitEdit() {
        if (InputField* f = editing ? editing->getComponent<InputField>() : nullptr) f->type(editText);
        editing = {};
        editText.clear();
    }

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

    void pointerEvent(Engine& engine, const UiPointer& p, std::vector<UiItem>& items, float scale, const UiRect& screen) {
        touch = p.touch;
        const float x = p.x / scale, y = p.y / scale;
        const bool press = p.down && !last.down, release = !p.down && last.down;
        last = p;
        if (PauseMenu* menu = PauseMenu::in(engine); menu && menu->controlsShown()) {
            if (press) controlsTap(*menu, x, y, screen);
            return;
        }
        if (press) {
            if (editing) commitEdit();
            if (touchButtonsShown(engine))
                for (size_t k = 0; k < std::size(TouchButtons); ++k)
                    if (touchRect(TouchButtons[k], screen).contains(x, y)) {
                        pressedTouch = int(k);
                        engine.input().setHeld(TouchButtons[k].key, true);
                        heldKeys.push_back(TouchButtons[k].key);
                        return;
                    }
            const int h = hit(items, x, y);
            // A tap outside an unfolded panel folds it, and does nothing else.
            for (UiItem& i : items)
                if (i.header() && i.layout->unfolded && !i.rect.contains(x, y)) {
                    i.layout->unfolded = false;
                    if (h < 0 || !items[size_t(h)].rect.inside(i.rect)) return;
                }
            if (h < 0 || !takesTaps(items[size_t(h)])) return;
            UiItem& i = items[size_t(h)];
            pressed = i.object->ref();
            focus = {};
            if (i.widget == UiWidget::Slider) {
                sliding = true;
                slideTo(i, x);
            }
            return;
        }
        if ((p.down || release) && sliding)
            for (UiItem& i : items)
                if (i.object->ref() == pressed) slideTo(i, x);
        if (release) {
            if (pressedTouch >= 0) {
                releaseTouch(engine);
                return;
            }
            const int h = hit(items, x, y);
            if (!sliding && h >= 0 && items[size_t(h)].object->ref() == pressed) activate(items[size_t(h)]);
            pressed = {};
            sliding = false;
        }
    }

    void controlsTap(PauseMenu& menu, float x, float y, const UiRect& screen) {
        const ControlsLayout c = controlsLayout(screen);
        capturing.reset();
        controlsMessage.clear();
        if (c.back.contains(x, y)) return menu.HideControls();
        if (c.reset.contains(x, y)) {
            std::string error;
            if (!Bindings::global().resetAll(error)) controlsMessage = error;
            return;
        }
        for (const ControlsLayout::Row& r : c.rows) {
            if (r.keys.contains(x, y)) capturing = std::make_pair(r.action, InputDevice::Keyboard);
            if (r.pad.contains(x, y)) capturing = std::make_pair(r.action, InputDevice::Gamepad);
        }
    }

    // The input pressed while the controls list waits: bound to the action; Escape (or the
    // gamepad's B for a gamepad binding) gives up.
    void capture(const std::string& name) {
        const auto [action, device] = *capturing;
        const bool pad = name.rfind("pad_", 0) == 0;
        if (name == "escape" || (device == InputDevice::Gamepad && name == "pad_b")) {
            capturing.reset();
            return;
        }
        if (pad != (device == InputDevice::Gamepad)) return;  // the other device's input: still waiting
        std::string error;
        const std::string input = pad ? name.substr(4) : name;
        if (!Bindings::global().set(Bindings::actions()[action].id, device, {input}, error))
            controlsMessage = error;
        else
            controlsMessage.clear();
        capturing.reset();
    }

    void releaseTouch(Engine& engine) {
        for (const std::string& k : heldKeys) engine.input().setHeld(k, false);
        heldKeys.clear();
        pressedTouch = -1;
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
        const UiRect& a = items[from].tapRect();
        const float ax = a.x + a.w / 2, ay = a.y + a.h / 2;
        size_t best = from;
        float bestScore = 1e30f;
        for (size_t c : candidates) {
            if (c == from) continue;
            const UiRect& b = items[c].tapRect();
            const float vx = b.x + b.w / 2 - ax, vy = b.y + b.h / 2 - ay;
            const float along = vx * dx + vy * dy;
            if (along <= 1) continue;
            const float across = std::fabs(vx * dy - vy * dx);
            const float score = along + 2 * across;
            if (score < bestScore) bestScore = score, best = c;
        }
        return best;
    }

    void keyEvent(Engine& engine, const std::string& name, bool down, std::vector<UiItem>& items) {
        if (!down) return;
        if (capturing) return capture(name);
        if (PauseMenu* menu = PauseMenu::in(engine); menu && menu->controlsShown()) {
            if (name == "escape" || name == "pad_start" || name == "pad_b") {
                menu->HideControls();
                return UiEvents::tell(UiEvents::Kind::Pause, menu->object(), "hide-controls");
            }
            // A gamepad or the keyboard walks the cells: each action's two, then reset and back.
            const int cells = int(Bindings::actions().size()) * 2 + 2;
            if (name == "left" || name == "pad_dpleft")
                controlsCursor = std::max(0, controlsCursor - 1);
            else if (name == "right" || name == "pad_dpright" || name == "tab")
                controlsCursor = std::min(cells - 1, controlsCursor + 1);
            else if (name == "up" || name == "pad_dpup")
                controlsCursor = std::max(0, controlsCursor - 2);
            else if (name == "down" || name == "pad_dpdown")
                controlsCursor = std::min(cells - 1, controlsCursor + 2);
            else if (name == "return" || name == "pad_a") {
                const UiRect r = cellRect(controlsLayout(UiLayout::screen(1280, 720)), controlsCursor);
                controlsTap(*menu, r.x + 1, r.y + 1, UiLayout::screen(1280, 720));
            }
            return;
        }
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
                size_t cut = editText.size() - 1;
                while (cut > 0 && (static_cast<unsigned char>(editText[cut]) & 0xC0) == 0x80) --cut;
                editText.erase(cut);
            }
            return;
        }
        if (name == "escape" || name == "pad_start") {
            for (UiItem& i : items)
                if (i.header() && i.layout->unfolded) {
                    i.layout->unfolded = false;
                    return;
                }
            if (PauseMenu* p = PauseMenu::in(engine)) {
                p->Toggle();
                UiEvents::tell(UiEvents::Kind::Pause, p->object(), p->isOpen() ? "open" : "resume");
            }
            return;
        }
        const std::vector<size_t> candidates = focusable(items);
        if (candidates.empty()) return;
        touch = false;
        size_t current = candidates.front();
        bool found = false;
        for (size_t c : candidates)
            if (items[c].object->ref() == focus) current = c, found = true;
        const auto moveTo = [&](size_t c) { focus = items[c].object->ref(); };
        if (name == "tab") {
            if (!found) return moveTo(candidates.front());
            const auto it = std::find(candidates.begin(), candidates.end(), current);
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
            if (!found && (name.rfind("pad_", 0) != 0) && drivingNow(engine)) return;
            if (!found) return moveTo(candidates.front());
            UiItem& f = items[current];
            if (f.widget == UiWidget::Slider && dx != 0) {
                Slider* s = f.object->getComponent<Slider>();
                s->slide(s->value() + dx * (s->wholeNumbers ? 1.0f : (s->maxValue - s->minValue) / 10));
                return;
            }
            return moveTo(nearest(items, candidates, current, dx, dy));
        }
        if ((name == "return" || name == "pad_a") && found) activate(items[current]);
    }

    void handle(Engine& engine, std::vector<UiItem>& items, float scale, const UiRect& screen) {
        std::vector<Event> queue;
        queue.swap(events);
        for (const Event& e : queue) {
            if (e.kind == Event::Pointer)
                pointerEvent(engine, e.pointer, items, scale, screen);
            else if (e.kind == Event::Key)
                keyEvent(engine, e.name, e.down, items);
            else if (editing)
                editText += e.name;
        }
        if (editing && !editing->activeInHierarchy()) editing = {}, editText.clear();
        if (pressedTouch >= 0 && !touchButtonsShown(engine)) releaseTouch(engine);
        const int h = hit(items, last.x / scale, last.y / scale);
        overControl = h >= 0 || pressedTouch >= 0;
    }

    // ---- drawing ----------------------------------------------------------------------------

    bool buildFonts(int height, std::string& error) {
        if (height == fontsFor && normal) return true;
        ImGuiIO& io = ImGui::GetIO();
        io.Fonts->Clear();
        // Latin-1, the dashes (the job objective line), the arrows, the touch buttons' triangles
        // and the quality buttons' tick.
        static const ImWchar ranges[] = {0x0020, 0x00FF, 0x2013, 0x2014, 0x2190, 0x2193, 0x25B2, 0x25C0, 0x2713, 0x2713, 0};
        ImFontConfig config;
        config.FontDataOwnedByAtlas = false;
        const float scale = UiLayout::scale(height);
        auto* data = const_cast<unsigned char*>(font->bytes().data());
        const int size = int(font->bytes().size());
        normal = io.Fonts->AddFontFromMemoryTTF(data, size, std::max(6.0f, RectLayout::TextSize * scale), &config, ranges);
        large = io.Fonts->AddFontFromMemoryTTF(data, size, std::max(8.0f, RectLayout::LargeTextSize * scale), &config, ranges);
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        if (normal && large) io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
        if (!pixels) {
            error = "the font atlas could not be built";
            return false;
        }
        if (!fontTexture) glGenTextures(1, &fontTexture);
        glBindTexture(GL_TEXTURE_2D, fontTexture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(fontTexture)));
        fontsFor = height;
        return true;
    }

    static GLuint compile(GLenum kind, const std::string& source, std::string& error) {
        const GLuint s = glCreateShader(kind);
        const char* text = source.c_str();
        glShaderSource(s, 1, &text, nullptr);
        glCompileShader(s);
        GLint ok = 0;
        glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
        if (!ok) {
            char log[1024] = {};
            glGetShaderInfoLog(s, sizeof log, nullptr, log);
            error = std::string("the interface's shader does not compile: ") + log;
            glDeleteShader(s);
            return 0;
        }
        return s;
    }

    bool makeProgram(std::string& error) {
        const std::string header = glIsDesktop() ? "#version 330 core\n" : "#version 300 es\nprecision mediump float;\n";
        const GLuint vs = compile(GL_VERTEX_SHADER, header + VertexShader, error);
        if (!vs) return false;
        const GLuint fs = compile(GL_FRAGMENT_SHADER, header + FragmentShader, error);
        if (!fs) {
            glDeleteShader(vs);
            return false;
        }
        program = glCreateProgram();
        glAttachShader(program, vs);
        glAttachShader(program, fs);
        glLinkProgram(program);
        glDeleteShader(vs);
        glDeleteShader(fs);
        GLint ok = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (!ok) {
            error = "the interface's shaders do not link";
            return false;
        }
        projection = glGetUniformLocation(program, "projection");
        image = glGetUniformLocation(program, "image");
        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &vbo);
        glGenBuffers(1, &ebo);
        return true;
    }

    void render(ImDrawData* data, int width, int height) {
        glViewport(0, 0, width, height);
        glEnable(GL_BLEND);
        glBlendEquation(GL_FUNC_ADD);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDisable(GL_CULL_FACE);
        glDisable(GL_DEPTH_TEST);
        glEnable(GL_SCISSOR_TEST);
        glUseProgram(program);
        const float l = data->DisplayPos.x, r = l + data->DisplaySize.x, t = data->DisplayPos.y, b = t + data->DisplaySize.y;
        const float ortho[16] = {2 / (r - l), 0, 0, 0, 0, 2 / (t - b), 0, 0, 0, 0, -1, 0, (r + l) / (l - r), (t + b) / (b - t), 0, 1};
        glUniformMatrix4fv(projection, 1, GL_FALSE, ortho);
        glUniform1i(image, 0);
        glActiveTexture(GL_TEXTURE0);
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo);
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(1);
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert), reinterpret_cast<void*>(offsetof(ImDrawVert, pos)));
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert), reinterpret_cast<void*>(offsetof(ImDrawVert, uv)));
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ImDrawVert), reinterpret_cast<void*>(offsetof(ImDrawVert, col)));
        for (int n = 0; n < data->CmdListsCount; ++n) {
            const ImDrawList* list = data->CmdLists[n];
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(list->VtxBuffer.Size * sizeof(ImDrawVert)), list->VtxBuffer.Data, GL_STREAM_DRAW);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(list->IdxBuffer.Size * sizeof(ImDrawIdx)), list->IdxBuffer.Data,
                         GL_STREAM_DRAW);
            for (const ImDrawCmd& cmd : list->CmdBuffer) {
                if (cmd.UserCallback) continue;
                const ImVec4 clip = cmd.ClipRect;
                if (clip.z <= clip.x || clip.w <= clip.y) continue;
                glScissor(int(clip.x), int(float(height) - clip.w), int(clip.z - clip.x), int(clip.w - clip.y));
                glBindTexture(GL_TEXTURE_2D, GLuint(reinterpret_cast<intptr_t>(cmd.TextureId)));
                glDrawElements(GL_TRIANGLES, GLsizei(cmd.ElemCount), sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                               reinterpret_cast<void*>(intptr_t(cmd.IdxOffset * sizeof(ImDrawIdx))));
            }
        }
        glDisable(GL_SCISSOR_TEST);
        glBindVertexArray(0);
    }

    // Draws one laid-out item; window pixels are reference pixels times `s`.
    void drawItem(ImDrawList& dl, const UiItem& i, float s) {
        const ImVec2 a(i.rect.x * s, i.rect.y * s), b(i.rect.right() * s, i.rect.bottom() * s);
        const RectLayout& l = *i.layout;
        // A button of one sign ("<", ">", "!") shows it large, as an icon.
        const Button* asButton = i.widget == UiWidget::Button ? i.object->getComponent<Button>() : nullptr;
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
            const ImVec2 at(std::floor((from.x + to.x - t.x) / 2), std::floor((from.y + to.y - t.y) / 2));
            if (shadow)
                shadowed(f, at, colour, text);
            else
                dl.AddText(f, size, at, colour, text.c_str());
        };
        const auto caption = [&]() {
            if (l.title.empty() || i.widget == UiWidget::Panel) return;
            const float top = (i.rect.y + i.rect.h / 2) * s - normal->FontSize / 2;
            shadowed(normal, ImVec2(a.x - l.captionWidth * s, top), CaptionColour, tr(l.title));
        };
        if (l.background.a > 0) dl.AddRectFilled(a, b, rgba(l.background), i.widget == UiWidget::Panel && !l.modal ? Rounding * s : 0);
        switch (i.widget) {
            case UiWidget::Panel:
                if (i.header()) {
                    const UiRect h = i.headerRect();
                    const ImVec2 ha(h.x * s, h.y * s), hb(h.right() * s, h.bottom() * s);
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
                std::istringstream lines(tr(t->text));
                std::vector<std::string> all;
                for (std::string line; std::getline(lines, line);) all.push_back(line);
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
                const bool hover = !touch && i.rect.contains(last.x / s, last.y / s);
                const bool lit = on && btn->lit && !down;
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
                const std::string shown = typing ? editText + "|" : in->text;
                const std::string placeholder = tr(in->placeholder);
                const bool empty = shown.empty();
                dl.AddText(f, size, ImVec2(a.x + pad, (a.y + b.y - size) / 2), empty ? Placeholder : TextOn,
                           empty ? placeholder.c_str() : shown.c_str());
                caption();
                break;
            }
        }
        if (focused && i.widget != UiWidget::Label) dl.AddRect(a, b, FocusRing, Rounding * s, 0, 3 * s);
    }

    void drawControls(ImDrawList& dl, const UiRect& screen, float s) {
        const ControlsLayout c = controlsLayout(screen);
        const auto box = [&](const UiRect& r) { return std::make_pair(ImVec2(r.x * s, r.y * s), ImVec2(r.right() * s, r.bottom() * s)); };
        const auto text = [&](const std::string& source, const UiRect& r, ImU32 colour, bool centre) {
            const std::string t = tr(source);
            const auto [a, b] = box(r);
            const ImVec2 size = normal->CalcTextSizeA(normal->FontSize, 1e9f, 0, t.c_str());
            const float x = centre ? std::max(a.x + 4 * s, (a.x + b.x - size.x) / 2) : a.x;
            dl.PushClipRect(a, b, true);
            dl.AddText(normal, normal->FontSize, ImVec2(std::floor(x), std::floor((a.y + b.y - size.y) / 2)), colour, t.c_str());
            dl.PopClipRect();
        };
        const auto button = [&](const std::string& t, const UiRect& r, bool waiting) {
            const auto [a, b] = box(r);
            dl.AddRectFilled(a, b, waiting ? ButtonDown : ButtonColour, Rounding * s);
            if (waiting) dl.AddRect(a, b, FocusRing, Rounding * s, 0, 3 * s);
            text(waiting ? "..." : t, r, TextOn, true);
        };
        dl.AddRectFilled(ImVec2(0, 0), ImVec2(screen.w * s, screen.h * s), rgba(0, 0, 0, 0.45f));
        const auto [pa, pb] = box(c.panel);
        dl.AddRectFilled(pa, pb, rgba(0.07f, 0.09f, 0.13f, 1), Rounding * s);
        const std::string title =
            capturing                 ? (capturing->second == InputDevice::Keyboard ? "Controles: pressione uma tecla (Esc cancela)"
                                                                                    : "Controles: pressione um botão do controle (B cancela)")
            : controlsMessage.empty() ? "Controles"
                                      : controlsMessage;
        text(title, {c.panel.x + CtlPad, c.panel.y + CtlPad, c.panel.w - 2 * CtlPad, CtlTitle}, CaptionColour, false);
        const Bindings& bindings = Bindings::global();
        for (const ControlsLayout::Row& r : c.rows) {
            const InputAction& a = Bindings::actions()[r.action];
            text(a.label, r.label, CaptionColour, false);
            const bool waiting = capturing && capturing->first == r.action;
            button(input::keyLabels(bindings.get(a.id, InputDevice::Keyboard)), r.keys,
                   waiting && capturing->second == InputDevice::Keyboard);
            button(input::padLabels(bindings.get(a.id, InputDevice::Gamepad)), r.pad, waiting && capturing->second == InputDevice::Gamepad);
        }
        text(gamepads::connectedText(gamepads::connected()), c.pads, CaptionColour, false);
        button("Padrões", c.reset, false);
        button("Voltar", c.back, false);
        if (!touch) {
            const auto [a, b] = box(cellRect(c, controlsCursor));
            dl.AddRect(a, b, FocusRing, Rounding * s, 0, 3 * s);
        }
    }

    // While the save cannot be written (a full disk, a read-only folder), the player is told so
    // over everything else, at the right under the minimap, until a write succeeds again.
    void drawSaveNotice(ImDrawList& dl, Engine& engine, const UiRect& screen, float s) {
        if (!engine.store().saveStatus().failing) return;
        const std::string shown = tr("O progresso não está sendo salvo");
        const char* notice = shown.c_str();
        const ImVec2 size = normal->CalcTextSizeA(normal->FontSize, 1e9f, 0, notice);
        const float pad = RectLayout::TextPadding * 2 * s;
        const ImVec2 b((screen.w - 16) * s, (SaveNoticeTop + 40) * s);
        const ImVec2 a(b.x - size.x - 2 * pad, SaveNoticeTop * s);
        dl.AddRectFilled(a, b, rgba(0.70f, 0.10f, 0.10f, 0.95f), Rounding * s);
        dl.AddText(normal, normal->FontSize, ImVec2(std::floor(a.x + pad), std::floor((a.y + b.y - size.y) / 2)), TextOn, notice);
    }

    void drawHud(ImDrawList& dl, Engine& engine, const UiRect& screen, float s, unsigned mapTexture) {
        if (mapTexture && !PauseMenu::openIn(engine)) {
            const UiRect m = minimapRect(screen);
            const ImVec2 a(m.x * s, m.y * s), b(m.right() * s, m.bottom() * s);
            dl.AddRectFilled(ImVec2(a.x - 3 * s, a.y - 3 * s), ImVec2(b.x + 3 * s, b.y + 3 * s), rgba(0.05f, 0.06f, 0.09f, 0.9f),
                             Rounding * s);
            // The map texture is drawn bottom-up, as GL stores it.
            dl.AddImage(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(mapTexture)), a, b, ImVec2(0, 1), ImVec2(1, 0));
            const ImVec2 c((a.x + b.x) / 2, (a.y + b.y) / 2);
            dl.AddTriangleFilled(ImVec2(c.x, c.y - 8 * s), ImVec2(c.x - 6 * s, c.y + 6 * s), ImVec2(c.x + 6 * s, c.y + 6 * s), FocusRing);
        }
        if (!touchButtonsShown(engine)) return;
        for (size_t k = 0; k < std::size(TouchButtons); ++k) {
            const UiRect r = touchRect(TouchButtons[k], screen);
            const ImVec2 a(r.x * s, r.y * s), b(r.right() * s, r.bottom() * s);
            dl.AddRectFilled(a, b, pressedTouch == int(k) ? rgba(1, 1, 1, 0.55f) : rgba(1, 1, 1, 0.28f), 14 * s);
            const std::string label = tr(TouchButtons[k].label);
            const ImVec2 t = normal->CalcTextSizeA(normal->FontSize, 1e9f, 0, label.c_str());
            dl.AddText(normal, normal->FontSize, ImVec2((a.x + b.x - t.x) / 2, (a.y + b.y - t.y) / 2), TextOn, label.c_str());
        }
    }
};

UiRect UiLayer::minimapRect(const UiRect& screen) { return {screen.w - MapMargin - MapSize, MapMargin, MapSize, MapSize}; }

std::vector<std::pair<std::string, UiRect>> UiLayer::controlsTexts(const UiRect& screen) {
    const ControlsLayout c = controlsLayout(screen);
    const Bindings& bindings = Bindings::global();
    std::vector<std::pair<std::string, UiRect>> out = {
        {tr("Padrões"), c.reset}, {tr("Voltar"), c.back}, {tr(gamepads::connectedText(gamepads::connected())), c.pads}};
    for (const ControlsLayout::Row& r : c.rows) {
        const InputAction& a = Bindings::actions()[r.action];
        out.emplace_back(tr(a.label), r.label);
        out.emplace_back(tr(input::keyLabels(bindings.get(a.id, InputDevice::Keyboard))), r.keys);
        out.emplace_back(tr(input::padLabels(bindings.get(a.id, InputDevice::Gamepad))), r.pad);
    }
    out.emplace_back(tr("Controles: pressione um botão do controle (B cancela)"),
                     UiRect{c.panel.x + CtlPad, c.panel.y + CtlPad, c.panel.w - 2 * CtlPad, CtlTitle});
    return out;
}

std::vector<UiRect> UiLayer::touchButtonRects(const UiRect& screen) {
    std::vector<UiRect> out;
    for (const TouchButton& b : TouchButtons) out.push_back(touchRect(b, screen));
    return out;
}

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
    impl_->imgui = ImGui::CreateContext();
    ImGui::SetCurrentContext(impl_->imgui);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // the inspector keeps no window file
    io.LogFilename = nullptr;
    io.BackendRendererName = "vilarejo-gl3";
    io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
    if (!impl_->makeProgram(error)) return false;
    impl_->gl = true;
    return true;
}

void UiLayer::pointer(const UiPointer& p) { impl_->events.push_back({Impl::Event::Pointer, p, {}, p.down}); }
void UiLayer::key(const std::string& name, bool down) { impl_->events.push_back({Impl::Event::Key, {}, name, down}); }
void UiLayer::text(const std::string& utf8) { impl_->events.push_back({Impl::Event::Text, {}, utf8, false}); }
bool UiLayer::wantsKeyboard() const { return bool(impl_->editing) || bool(impl_->capturing) || impl_->inspector.open(); }
bool UiLayer::wantsPointer() const { return impl_->overControl || impl_->inspector.wantsPointer(); }
bool UiLayer::touchMode() const { return impl_->touch; }
void UiLayer::setSceneFiles(std::function<std::optional<std::filesystem::path>(const std::string&)> files) {
    impl_->inspector.setSceneFiles(std::move(files));
}

std::string UiLayer::focusedPath() const {
    const SceneObject* o = impl_->focus.get();
    return o ? o->path() : "";
}

void UiLayer::draw(Engine& engine, int width, int height, unsigned mapTexture) {
    Impl& m = *impl_;
    if (width <= 0 || height <= 0) return;
    const UiRect screen = UiLayout::screen(width, height);
    const float s = UiLayout::scale(height);
    std::vector<UiItem> items = UiLayout::compute(engine, screen);
    // The inspector takes the pointer while it is over its windows.
    if (m.inspector.wantsPointer()) {
        for (const Impl::Event& e : m.events)
            if (e.kind == Impl::Event::Pointer) m.inspector.pointer(e.pointer.x, e.pointer.y, e.pointer.down), m.last = e.pointer;
        std::erase_if(m.events, [](const Impl::Event& e) { return e.kind == Impl::Event::Pointer; });
    }
    if (m.inspector.open()) {
        for (const Impl::Event& e : m.events)
            if (e.kind == Impl::Event::Text)
                m.inspector.text(e.name);
            else if (e.kind == Impl::Event::Key && e.name != "f1")
                m.inspector.key(e.name, e.down);
        if (m.inspector.wantsKeyboard())
            std::erase_if(m.events, [](const Impl::Event& e) { return e.kind != Impl::Event::Pointer && e.name != "f1"; });
    }
    m.handle(engine, items, s, screen);
    if (m.inspector.open()) m.inspector.pointer(m.last.x, m.last.y, m.last.down);
    if (!m.gl) return;

    ImGui::SetCurrentContext(m.imgui);
    std::string error;
    if (!m.buildFonts(height, error)) {
        logError("The interface is not drawn: " + error);
        m.gl = false;
        return;
    }
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(float(width), float(height));
    io.DeltaTime = std::max(1e-4f, engine.time().deltaTime);
    m.inspector.feed(io);
    ImGui::NewFrame();
    // Laid out again after the input: a click may have opened or closed a panel.
    items = UiLayout::compute(engine, screen);
    ImDrawList& dl = *ImGui::GetBackgroundDrawList();
    // The HUD's own pieces go over the scene's interface and under anything modal.
    size_t firstModal = 0;
    while (firstModal < items.size() && !items[firstModal].modal) ++firstModal;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i == firstModal) {
            m.drawHud(dl, engine, screen, s, mapTexture);
            // What a modal panel shields is dimmed behind it.
            dl.AddRectFilled(ImVec2(0, 0), ImVec2(float(width), float(height)), rgba(0, 0, 0, 0.45f));
        }
        m.drawItem(dl, items[i], s);
    }
    if (firstModal == items.size()) m.drawHud(dl, engine, screen, s, mapTexture);
    if (PauseMenu* menu = PauseMenu::in(engine); menu && menu->controlsShown()) m.drawControls(dl, screen, s);
    m.drawSaveNotice(dl, engine, screen, s);
    m.inspector.draw(engine, m.normal);
    ImGui::Render();
    m.render(ImGui::GetDrawData(), width, height);
}

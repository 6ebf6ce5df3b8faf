// Window events to the interface and, through the bindings, to the game.
#include "platform/window/InputRouter.h"

#include "platform/core/Engine.h"
#include "platform/input/Gamepads.h"
#include "platform/input/KeyNames.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/PauseMenu.h"
#include "platform/ui/Slider.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace {

// Keys the driving and walking controllers read as they are: they reach the engine only
// through the actions, so a key the player moved to another action stops driving.
bool readByControllers(const std::string& name) {
    for (const InputAction& a : Bindings::actions()) {
        if (a.heldKey.empty()) continue;
        if (a.heldKey == name) return true;
        if (std::find(a.defaultKeys.begin(), a.defaultKeys.end(), name) != a.defaultKeys.end()) return true;
    }
    return false;
}

// The held key of the look action, which lets the mouse and the right stick turn the camera.
constexpr const char* LookKey = "camera_look";
// Degrees the view turns for each pixel the mouse moves.
constexpr float MouseLookDegrees = 0.25f;

std::string padSource(int instance, const std::string& name) { return "pad" + std::to_string(instance) + ":" + name; }

}  // namespace

InputRouter::InputRouter(Engine& engine, UiInputSink& ui, const Bindings& bindings) : engine_(engine), ui_(ui), bindings_(bindings) {
    // The player's mappings come before the pads are opened, so a pad they map opens as one.
    gamepads::loadPlayerMappings();
}

InputRouter::~InputRouter() {
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(static_cast<SDL_GameController*>(pad));
    for (auto& [id, stick] : sticks_) SDL_JoystickClose(static_cast<SDL_Joystick*>(stick.joystick));
}

void InputRouter::handle(const SDL_Event& e, const Space& space) {
    const float sx = float(space.pixelWidth) / float(std::max(space.windowWidth, 1));
    const float sy = float(space.pixelHeight) / float(std::max(space.windowHeight, 1));
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (const std::string name = input::keyName(e.key.keysym.sym); !name.empty())
                keyEvent(name, e.type == SDL_KEYDOWN, e.key.repeat != 0);
            break;
        case SDL_TEXTINPUT:
            ui_.text(e.text.text);
            break;
        case SDL_MOUSEMOTION:
            // A finger also moves SDL's mouse; the finger events speak for it.
            if (e.motion.which != SDL_TOUCH_MOUSEID) {
                ui_.pointer({float(e.motion.x) * sx, float(e.motion.y) * sy, (e.motion.state & SDL_BUTTON_LMASK) != 0, false});
                // The right button held, or the look input, turns the camera with the mouse.
                if ((e.motion.state & SDL_BUTTON_RMASK) != 0 || looking())
                    engine_.input().addLook(float(e.motion.xrel) * MouseLookDegrees, -float(e.motion.yrel) * MouseLookDegrees);
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                ui_.pointer({float(e.button.x) * sx, float(e.button.y) * sy, e.type == SDL_MOUSEBUTTONDOWN, false});
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // One finger at a time is the pointer: a tap on the interface.
            const long long id = (long long)e.tfinger.fingerId;
            if (e.type == SDL_FINGERDOWN && finger_ < 0) finger_ = id;
            if (id != finger_) break;
            const bool down = e.type != SDL_FINGERUP;
            ui_.pointer({e.tfinger.x * float(space.pixelWidth), e.tfinger.y * float(space.pixelHeight), down, true});
            if (!down) finger_ = -1;
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
                const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
                if (pads_.count(id))
                    SDL_GameControllerClose(pad);  // already open: SDL announces the pads found at start too
                else
                    pads_[id] = pad;
            }
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            padRemoved(e.cdevice.which);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (const std::string name = input::padButtonName(e.cbutton.button); !name.empty())
                padButton(e.cbutton.which, name, e.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (const std::string name = input::padAxisName(e.caxis.axis); !name.empty())
                padAxis(e.caxis.which, name, float(e.caxis.value) / 32767.0f);
            break;
        // A joystick without a controller mapping: its first two axes are the left stick, its
        // first buttons the controller's in SDL's order (A, B, X, Y, Back, Guide, Start, ...) and
        // its first hat the d-pad. A mapped pad's own joystick events are left to the above.
        case SDL_JOYDEVICEADDED:
            if (!SDL_IsGameController(e.jdevice.which)) stickAdded(e.jdevice.which);
            break;
        case SDL_JOYDEVICEREMOVED:
            if (sticks_.count(e.jdevice.which)) padRemoved(e.jdevice.which);
            break;
        case SDL_JOYAXISMOTION:
            if (sticks_.count(e.jaxis.which) && e.jaxis.axis < 2)
                padAxis(e.jaxis.which, input::padAxisName(e.jaxis.axis), float(e.jaxis.value) / 32767.0f);
            break;
        case SDL_JOYBUTTONDOWN:
        case SDL_JOYBUTTONUP:
            if (sticks_.count(e.jbutton.which))
                if (const std::string name = input::padButtonName(e.jbutton.button); !name.empty())
                    padButton(e.jbutton.which, name, e.type == SDL_JOYBUTTONDOWN);
            break;
        case SDL_JOYHATMOTION:
            if (auto it = sticks_.find(e.jhat.which); it != sticks_.end() && e.jhat.hat == 0) {
                const int was = it->second.hat;
                it->second.hat = e.jhat.value;
                const std::pair<int, const char*> ways[] = {
                    {SDL_HAT_UP, "dpup"}, {SDL_HAT_DOWN, "dpdown"}, {SDL_HAT_LEFT, "dpleft"}, {SDL_HAT_RIGHT, "dpright"}};
                for (const auto& [bit, name] : ways)
                    if (((was ^ e.jhat.value) & bit) != 0) padButton(e.jhat.which, name, (e.jhat.value & bit) != 0);
            }
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) releaseAll();
            break;
        default:
            break;
    }
}

void InputRouter::keyEvent(const std::string& name, bool down, bool repeat) {
    if (repeat) return;
    ui_.key(name, down);
    // A key typed into a text field is the field's; a key let go always lets go.
    press(InputDevice::Keyboard, "key:" + name, name, down, !down || !ui_.wantsKeyboard());
}

void InputRouter::padButton(int instance, const std::string& name, bool down) {
    ui_.key("pad_" + name, down);
    // A button pressed to bind it in the controls menu, or while typing, is the interface's.
    press(InputDevice::Gamepad, padSource(instance, name), name, down, !down || !ui_.wantsKeyboard());
}

void InputRouter::padAxis(int instance, const std::string& axis, float value) {
    const bool trigger = axis == "lefttrigger" || axis == "righttrigger";
    // While the look input is held the right stick turns the camera instead of pressing (what it
    // held before still lets go).
    bool presses = true;
    if (axis == "rightx" || axis == "righty") {
        (axis == "rightx" ? lookStickX_ : lookStickY_) = value;
        engine_.input().setLookStick(looking() ? lookStickX_ : 0, looking() ? -lookStickY_ : 0);
        presses = !looking();
    }
    float steering = 0;
    bool steers = false;
    for (const char* way : trigger ? std::vector<const char*>{""} : std::vector<const char*>{"-", "+"}) {
        const std::string name = axis + way;
        const float share = *way == '-' ? -value : value;
        // A stick bound to the steering keys steers by how far it is pushed as well.
        for (const InputAction* a : bindings_.actionsFor(InputDevice::Gamepad, name))
            if (a->heldKey == "left" || a->heldKey == "right") {
                steers = true;
                if (share > 0) steering += a->heldKey == "right" ? share : -share;
            }
        const bool isDown = down_.count(padSource(instance, name)) != 0;
        if (!isDown && share > PressShare && presses) {
            ui_.key("pad_" + name, true);
            press(InputDevice::Gamepad, padSource(instance, name), name, true, !ui_.wantsKeyboard());
        } else if (isDown && share < ReleaseShare) {
            ui_.key("pad_" + name, false);
            press(InputDevice::Gamepad, padSource(instance, name), name, false, true);
        }
    }
    if (steers) engine_.input().setSteerStick(presses && std::abs(steering) > SteerDeadZone ? std::clamp(steering, -1.0f, 1.0f) : 0);
}

bool InputRouter::looking() const {
    const auto it = holding_.find(LookKey);
    return it != holding_.end() && !it->second.empty();
}

void InputRouter::padRemoved(int instance) {
    engine_.input().setSteerStick(0);
    const std::string prefix = padSource(instance, "");
    std::vector<std::pair<std::string, std::string>> held;
    for (const auto& [source, input] : down_)
        if (source.rfind(prefix, 0) == 0) held.emplace_back(source, input.second);
    for (const auto& [source, name] : held) press(InputDevice::Gamepad, source, name, false, true);
    if (auto it = pads_.find(instance); it != pads_.end()) {
        SDL_GameControllerClose(static_cast<SDL_GameController*>(it->second));
        pads_.erase(it);
    }
    if (auto it = sticks_.find(instance); it != sticks_.end()) {
        SDL_JoystickClose(static_cast<SDL_Joystick*>(it->second.joystick));
        sticks_.erase(it);
    }
}

void InputRouter::stickAdded(int index) {
    SDL_Joystick* stick = SDL_JoystickOpen(index);
    if (!stick) return;
    const int id = SDL_JoystickInstanceID(stick);
    if (sticks_.count(id)) {
        SDL_JoystickClose(stick);  // already open: SDL announces the joysticks found at start too
        return;
    }
    sticks_[id] = {stick, SDL_HAT_CENTERED};
    const char* name = SDL_JoystickName(stick);
    logInfo(std::string("The joystick ") + (name ? name : "without a name") +
            " has no controller mapping: its first two axes steer and drive and its buttons act as A, B, X, Y, Back, Guide "
            "and Start in order; a line for it in " +
            gamepads::mappingsFile().string() + " maps it as a gamepad");
}

void InputRouter::releaseAll() {
    const auto held = down_;
    for (const auto& [source, input] : held) press(input.first, source, input.second, false, true);
}

void InputRouter::press(InputDevice device, const std::string& source, const std::string& name, bool down, bool toGame) {
    if (down) {
        if (!down_.emplace(source, std::make_pair(device, name)).second) return;
    } else if (!down_.erase(source)) {
        return;
    }
    Input& in = engine_.input();
    const std::vector<const InputAction*> actions = bindings_.actionsFor(device, name);
    if (actions.empty() && device == InputDevice::Keyboard && !readByControllers(name)) {
        if (down && !toGame) return;
        in.setHeld(name, down);
        if (down) in.pressKey(name);
        return;
    }
    for (const InputAction* a : actions) {
        if (!a->heldKey.empty()) {
            std::set<std::string>& by = holding_[a->heldKey];
            const bool was = !by.empty();
            if (down && toGame) by.insert(source);
            if (!down) by.erase(source);
            if (by.empty() != !was) {
                in.setHeld(a->heldKey, !by.empty());
                if (!by.empty()) in.pressKey(a->heldKey);
            }
            if (a->heldKey == LookKey) in.setLookStick(looking() ? lookStickX_ : 0, looking() ? -lookStickY_ : 0);
        }
        if (down && toGame && (!a->taps.empty() || !a->tapsNamed.empty())) tap(*a);
        // Pause opens the interface's menu whatever it is bound to; the interface already
        // had Escape and Start themselves.
        if (a->id == "pause") {
            const char* menuKey = device == InputDevice::Keyboard ? "escape" : "pad_start";
            if (name != (device == InputDevice::Keyboard ? "escape" : "start")) ui_.key(menuKey, down);
        }
    }
}

void InputRouter::tap(const InputAction& action) {
    // The game stands still under the pause menu: its buttons wait too.
    if (PauseMenu::openIn(engine_)) return;
    for (Button* b : engine_.findComponents<Button>()) {
        if (!b->interactable()) continue;
        if (std::find(action.tapsNamed.begin(), action.tapsNamed.end(), b->object().name()) != action.tapsNamed.end()) {
            b->click();
            return;
        }
        for (const Binding& binding : b->onClick) {
            const std::string op = binding.component + "." + binding.operation;
            if (std::find(action.taps.begin(), action.taps.end(), op) != action.taps.end()) {
                b->click();
                return;
            }
        }
    }
    // A slider of one of the names (the window's) goes to its other end: open to shut, shut to open.
    for (Slider* sl : engine_.findComponents<Slider>()) {
        if (!sl->isActiveAndEnabled()) continue;
        if (std::find(action.tapsNamed.begin(), action.tapsNamed.end(), sl->object().name()) == action.tapsNamed.end()) continue;
        sl->slide(sl->value() > (sl->minValue + sl->maxValue) / 2 ? sl->minValue : sl->maxValue);
        return;
    }
}

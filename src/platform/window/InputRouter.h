// Turns the window's keyboard, mouse, touch and gamepad events into the game's input: the
// interface gets every pointer, key and typed text; through the player's bindings, held inputs
// hold the keys the driving and walking controllers read, and pressed ones tap the scene's
// buttons (lights, indicators, camera...) or open the pause menu. Keys no action uses reach
// the engine as they are (the money counter's "e" and "t").
#pragma once
#include "platform/input/Bindings.h"
#include "platform/overlay/UiLayer.h"

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

union SDL_Event;
class Engine;

// What the router hands the interface: the game's UiLayer, or a recorder in tests.
class UiInputSink {
public:
    virtual ~UiInputSink() = default;
    virtual void pointer(const UiPointer& p) = 0;
    virtual void key(const std::string& name, bool down) = 0;
    virtual void text(const std::string& utf8) = 0;
    virtual bool wantsKeyboard() const = 0;
};

class UiLayerSink : public UiInputSink {
public:
    explicit UiLayerSink(UiLayer& ui) : ui_(ui) {}
    void pointer(const UiPointer& p) override { ui_.pointer(p); }
    void key(const std::string& name, bool down) override { ui_.key(name, down); }
    void text(const std::string& utf8) override { ui_.text(utf8); }
    bool wantsKeyboard() const override { return ui_.wantsKeyboard(); }

private:
    UiLayer& ui_;
};

class InputRouter {
public:
    // A stick pushed past this share of its travel (or a trigger pulled past it) is pressed;
    // it lets go below the release share, so a stick resting near the edge does not chatter.
    static constexpr float PressShare = 0.5f;
    static constexpr float ReleaseShare = 0.35f;
    // A steering stick nearer its middle than this share is at rest.
    static constexpr float SteerDeadZone = 0.12f;

    InputRouter(Engine& engine, UiInputSink& ui, const Bindings& bindings = Bindings::global());
    ~InputRouter();
    InputRouter(const InputRouter&) = delete;
    InputRouter& operator=(const InputRouter&) = delete;

    // Where pointer events land: the window's size in the units of its mouse events, and the
    // size in pixels of what is drawn in it (larger on a high-density screen). The interface is
    // given pointers in drawn pixels, the space it draws in.
    struct Space {
        int windowWidth = 1;
        int windowHeight = 1;
        int pixelWidth = 1;
        int pixelHeight = 1;
    };
    void handle(const SDL_Event& event, const Space& space);
    // Lets go of everything held (the window lost focus), so no key stays held.
    void releaseAll();

    // Gamepads plugged in and open, joysticks without a controller mapping included.
    size_t gamepads() const { return pads_.size() + sticks_.size(); }

private:
    // An input by its source: "key:w", "pad3:a", "pad3:leftx-".
    void press(InputDevice device, const std::string& source, const std::string& name, bool down, bool toGame);
    void tap(const InputAction& action);
    void keyEvent(const std::string& name, bool down, bool repeat);
    void padButton(int instance, const std::string& name, bool down);
    void padAxis(int instance, const std::string& axis, float value);
    void padRemoved(int instance);
    void stickAdded(int index);
    // Whether the look input is held (the mouse and the right stick turn the camera).
    bool looking() const;

    Engine& engine_;
    UiInputSink& ui_;
    const Bindings& bindings_;
    // For each held engine key, the sources holding it.
    std::map<std::string, std::set<std::string>> holding_;
    // Sources pressed now (keys, pad buttons, sticks past their press share), with their input.
    std::map<std::string, std::pair<InputDevice, std::string>> down_;
    std::map<int, void*> pads_;  // SDL joystick instance id -> SDL_GameController
    struct Stick {
        void* joystick = nullptr;  // SDL_Joystick, without a controller mapping
        int hat = 0;               // its first hat's last position
    };
    std::map<int, Stick> sticks_;
    long long finger_ = -1;                  // the finger that acts as the pointer
    float lookStickX_ = 0, lookStickY_ = 0;  // the right stick, -1 to 1 each way
};

// Input through the window as a player gives it: SDL key, mouse, finger and gamepad events
// (pushed into an offscreen window's queue, a virtual gamepad plugged in) drive the car
// through the bindings, tap the scene's buttons, open the pause menu and reach the interface.
#include "platform/window/InputRouter.h"

#include "platform/input/Bindings.h"
#include "platform/services/Settings.h"
#include "platform/ui/Button.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/window/GameWindow.h"
#include "support/EngineFixture.h"

#include "platform/store/TempFolder.h"

#include <SDL.h>

#include <cstdlib>

namespace {

// The car has keyboardInput on, so the keys the router holds down in the engine's input can drive
// it; no test here calls setInput(). The two buttons have no place on the road and are there to be
// tapped by their actions.
const char* const Road = R"({"objects": [
  {"id": "road", "name": "Road", "tag": "Pista", "position": [0, -0.5, 0], "components": [{"kind": "BoxCollider", "size": [400, 1, 400]}]},
  {"id": "car", "name": "Car", "tag": "Player", "layer": 9, "position": [0, 0.7, 0], "components": [
    {"kind": "Rigidbody", "mass": 1200}, {"kind": "BoxCollider", "size": [1.8, 1.2, 4.2]},
    {"kind": "VehicleController", "keyboardInput": true}],
   "children": [
    {"id": "fl", "name": "FL", "position": [-0.8, -0.2, 1.3], "components": [{"kind": "WheelCollider", "radius": 0.35, "suspensionDistance": 0.3}]},
    {"id": "fr", "name": "FR", "position": [0.8, -0.2, 1.3], "components": [{"kind": "WheelCollider", "radius": 0.35, "suspensionDistance": 0.3}]},
    {"id": "rl", "name": "RL", "position": [-0.8, -0.2, -1.3], "components": [{"kind": "WheelCollider", "radius": 0.35, "suspensionDistance": 0.3}]},
    {"id": "rr", "name": "RR", "position": [0.8, -0.2, -1.3], "components": [{"kind": "WheelCollider", "radius": 0.35, "suspensionDistance": 0.3}]}]},
  {"id": "lights", "name": "LightsButton", "components": [{"kind": "Button"}]},
  {"id": "door", "name": "DoorLeft", "components": [{"kind": "Button"}]}]})";

// Stands in for the interface and writes down what the router hands it, in order of arrival. A key
// is logged as "+w" when it goes down and "-w" when it comes up. Setting typing makes it claim the
// keyboard, as a text field would.
struct RecordingUi : UiInputSink {
    void pointer(const UiPointer& p) override { pointers.push_back(p); }
    void key(const std::string& name, bool down) override { keys.push_back((down ? "+" : "-") + name); }
    void text(const std::string& utf8) override { typed += utf8; }
    bool wantsKeyboard() const override { return typing; }
    // Finds a press anywhere in the log, even if the key has been released since. A test that
    // wants to see a second press of the same name has to clear keys first.
    bool pressed(const std::string& name) const { return std::find(keys.begin(), keys.end(), "+" + name) != keys.end(); }
    std::vector<UiPointer> pointers;
    std::vector<std::string> keys;
    std::string typed;
    bool typing = false;
};

// Events go into SDL's queue, pump() has the window hand them to the router, and the router passes
// them on to the engine's input, the buttons or the interface. Nothing pushed has an effect before
// pump(), and the car needs frames() after that to move.
class InputRouterTest : public EngineFixture {
protected:
    void SetUp() override {
        // Settings and bindings are shared by the whole process. They are reset before and after
        // each test, or a key rebound in one test would still be rebound in the next.
        Settings::global().reset();
        Bindings::global().reset();
        // No display: SDL's offscreen driver makes the window and its GL context.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        std::string error;
        window = GameWindow::open(WindowOptions{}, error);
        // A fatal failure here makes the test framework skip the test's body, which would
        // otherwise use a null window.
        ASSERT_TRUE(window) << error;
        loadScene("road", Road);
        // The headlights' switch: counted taps, as the farol component's operation would see them.
        Button& b = component<Button>("LightsButton");
        // The headlights' button carries an operation in its onClick list, while the door's has
        // nothing but a listener. Both kinds must be found by their actions.
        b.onClick.push_back({engine->refOf(object("LightsButton")), "farol", "ligaredesligarfarol", {}});
        b.addListener(b, [this] { ++lightTaps; });
        // A door listens to its button, which binds nothing.
        Button& door = component<Button>("DoorLeft");
        door.addListener(door, [this] { ++doorTaps; });
        router = std::make_unique<InputRouter>(*engine, ui);
        frames(1);
    }
    void TearDown() override {
        router.reset();
        window.reset();
        Settings::global().reset();
        Bindings::global().reset();
    }
    // Queues one key event. SDL copies the event, so the local one may go out of scope. The fields
    // not set stay zero: the key counts as a first press and not a repeat, and it is known by its
    // key code, as no scancode is given.
    static void key(SDL_Keycode code, bool down, Uint16 mod = KMOD_NONE) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = code;
        e.key.keysym.mod = mod;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        SDL_PushEvent(&e);
    }
    WindowRequests pump() { return window->pump(*router); }
    // Signed, so that a test can tell reversing from driving forward.
    float speed() { return component<VehicleController>("Car").forwardSpeed(); }

    std::unique_ptr<GameWindow> window;
    RecordingUi ui;
    std::unique_ptr<InputRouter> router;
    int lightTaps = 0;
    int doorTaps = 0;
};

TEST_F(InputRouterTest, KeysDriveTheCarWhileHeldAndTheInterfaceSeesThemToo) {
    key(SDLK_w, true);
    pump();
    frames(90);
    EXPECT_GT(speed(), 5) << "W accelerates";
    EXPECT_TRUE(engine->input().keyHeld("up")) << "the car reads the forward action's key";
    // The pressed key is replaced by the name the car reads and is not passed along under its own
    // name as well.
    EXPECT_FALSE(engine->input().keyHeld("w"));
    EXPECT_TRUE(ui.pressed("w"));
    key(SDLK_w, false);
    // Release and press are handled in one pump, in the order they were pushed, so the throttle is
    // let go as the brake comes on.
    key(SDLK_s, true);
    pump();
    frames(150);
    EXPECT_LT(speed(), 0) << "S brakes, then reverses";
    key(SDLK_s, false);
    pump();
    EXPECT_FALSE(engine->input().keyHeld("down"));

    // A key no action uses reaches the game as it is: the money counter's "e".
    key(SDLK_e, true);
    pump();
    frames(1);
    EXPECT_TRUE(engine->input().keyDown("e"));

    // While a text field has the keyboard, keys are the field's.
    ui.typing = true;
    // One key that taps a button and one that is held to drive: a text field must keep both kinds
    // from the game.
    key(SDLK_l, true);
    key(SDLK_w, true);
    pump();
    frames(1);
    EXPECT_EQ(lightTaps, 0);
    EXPECT_FALSE(engine->input().keyHeld("up"));
}

TEST_F(InputRouterTest, APressTapsTheButtonOfItsActionOnlyWhileTheButtonIsShown) {
    key(SDLK_l, true);
    // The release is in the same pump, and the count of 1 below shows that letting go does not tap
    // a second time.
    key(SDLK_l, false);
    key(SDLK_o, true);
    pump();
    EXPECT_EQ(lightTaps, 1);
    EXPECT_EQ(doorTaps, 1);
    object("LightsButton").setActive(false);
    // The key was released above, so this is a new press, and the hidden button alone is the
    // reason that the count stays at 1.
    key(SDLK_l, true);
    pump();
    EXPECT_EQ(lightTaps, 1);
}

TEST_F(InputRouterTest, EscapeStartAndARebindingOpenThePauseMenuAndAnyLostFocusLetsGo) {
    key(SDLK_ESCAPE, true);
    pump();
    EXPECT_TRUE(ui.pressed("escape"));
    std::string error;
    ASSERT_TRUE(Bindings::global().set("pause", InputDevice::Keyboard, {"p"}, error));
    // The log still holds the "+escape" of the first press, which would make the check below pass
    // whatever "p" did.
    ui.keys.clear();
    key(SDLK_p, true);
    pump();
    EXPECT_TRUE(ui.pressed("p"));
    EXPECT_TRUE(ui.pressed("escape")) << "the menu opens whatever pause is bound to";

    key(SDLK_UP, true);
    pump();
    EXPECT_TRUE(engine->input().keyHeld("up"));
    // No key-up event is pushed for the arrow key. A window that has lost the focus may never
    // receive one, so the loss itself has to release what is held, or the car would drive on.
    SDL_Event lost{};
    lost.type = SDL_WINDOWEVENT;
    lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&lost);
    pump();
    EXPECT_FALSE(engine->input().keyHeld("up"));
}

TEST_F(InputRouterTest, AGamepadPluggedInDrivesTapsAndPausesAndUnpluggingLetsGo) {
    // The offscreen window never has the focus, and SDL keeps gamepads from unfocused windows.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // A virtual pad with the full set of controller axes and buttons and no hats. The call returns
    // a device index, which is not the instance ID used to look up an opened joystick.
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    pump();
    ASSERT_EQ(router->gamepads(), 1u);
    // SDL finds a joystick by its instance ID only once it has been opened, so this has to come
    // after the pump in which the router takes up the new pad.
    SDL_Joystick* pad = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
    ASSERT_NE(pad, nullptr);

    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    pump();
    frames(90);
    EXPECT_GT(speed(), 5) << "the right trigger accelerates";
    // Half a stick is not yet a press; most of it is.
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 32767 * 4 / 10);
    pump();
    EXPECT_FALSE(engine->input().keyHeld("right"));
    // The same position gives two answers: 0.4 is too little to count as a held key, yet the
    // analogue steering already follows it.
    EXPECT_NEAR(engine->input().steerStick(), 0.4f, 0.01f) << "the stick steers by how far it is pushed";
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 32767 * 9 / 10);
    pump();
    EXPECT_TRUE(engine->input().keyHeld("right"));
    EXPECT_TRUE(ui.pressed("pad_leftx+"));
    EXPECT_NEAR(engine->input().steerStick(), 0.9f, 0.01f);
    // A twentieth of the travel, as a worn stick might rest. The check below asks for exactly 0,
    // so the small value has to be dropped and not merely scaled down.
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, -32767 / 20);
    pump();
    EXPECT_EQ(engine->input().steerStick(), 0) << "near its middle it is at rest";
    // Pushed over again so that the stick is away from its middle when the pad is unplugged at the
    // end.
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 32767 * 9 / 10);
    pump();

    // SDL's vertical axes are negative upwards, so this is the right stick pushed fully up.
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_RIGHTY, -32767);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_START, 1);
    pump();
    EXPECT_EQ(lightTaps, 1) << "the right stick pushed up switches the headlights";
    EXPECT_TRUE(ui.pressed("pad_start")) << "Start opens the pause menu";

    // While the controls menu waits for a button to bind, the button is the menu's alone.
    ui.typing = true;
    // Back to the middle first. A stick that stayed up would make no new press, and the count
    // would stay at 1 even if the menu did not claim it.
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_RIGHTY, 0);
    pump();
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_RIGHTY, -32767);
    pump();
    EXPECT_EQ(lightTaps, 1);
    ui.typing = false;

    // The trigger and the left stick are still pushed when the pad goes, and neither may leave its
    // key held.
    SDL_JoystickDetachVirtual(index);
    pump();
    EXPECT_EQ(router->gamepads(), 0u);
    EXPECT_FALSE(engine->input().keyHeld("up"));
    EXPECT_FALSE(engine->input().keyHeld("right"));
}

TEST_F(InputRouterTest, AJoystickWithoutAMappingDrivesWithItsFirstAxesAndButtons) {
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // Four axes, eight buttons and one hat, with no controller type from which SDL could derive a
    // mapping.
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_UNKNOWN, 4, 8, 1);
    ASSERT_GE(index, 0) << SDL_GetError();
    // Makes sure that SDL sees no controller here; otherwise the test would go through the mapped
    // route that the test above covers.
    ASSERT_FALSE(SDL_IsGameController(index));
    pump();
    ASSERT_EQ(router->gamepads(), 1u);
    SDL_Joystick* stick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
    ASSERT_NE(stick, nullptr);

    // The second axis pushed up accelerates, the first steers; the others are not read.
    SDL_JoystickSetVirtualAxis(stick, 1, -32767);
    SDL_JoystickSetVirtualAxis(stick, 0, 32767);
    SDL_JoystickSetVirtualAxis(stick, 3, 32767);
    pump();
    EXPECT_TRUE(engine->input().keyHeld("up"));
    EXPECT_TRUE(engine->input().keyHeld("right"));
    EXPECT_FALSE(engine->input().keyHeld("down"));
    frames(90);
    EXPECT_GT(speed(), 5);
    // The third button is X (the handbrake), the seventh Start; the hat is the d-pad.
    SDL_JoystickSetVirtualButton(stick, 2, 1);
    SDL_JoystickSetVirtualButton(stick, 6, 1);
    SDL_JoystickSetVirtualHat(stick, 0, SDL_HAT_UP);
    pump();
    EXPECT_TRUE(engine->input().keyHeld("space"));
    EXPECT_TRUE(ui.pressed("pad_start"));
    EXPECT_TRUE(ui.pressed("pad_dpup"));
    // The hat goes from up to left in one step, without passing its middle, so a single change
    // must release one direction and press the other.
    SDL_JoystickSetVirtualHat(stick, 0, SDL_HAT_LEFT);
    pump();
    EXPECT_TRUE(ui.pressed("pad_dpleft"));
    // Searches the log directly, since pressed() looks for presses and not releases.
    EXPECT_NE(std::find(ui.keys.begin(), ui.keys.end(), "-pad_dpup"), ui.keys.end()) << "the hat let go of up";

    SDL_JoystickDetachVirtual(index);
    pump();
    EXPECT_EQ(router->gamepads(), 0u);
    EXPECT_FALSE(engine->input().keyHeld("up"));
    EXPECT_FALSE(engine->input().keyHeld("right"));
    EXPECT_FALSE(engine->input().keyHeld("space"));
}

TEST_F(InputRouterTest, AChangedBindingIsSavedAndDrivesAfterARestart) {
    TempFolder dir;
    const auto file = dir / "settings.json";
    std::vector<std::string> problems;
    // Loading comes before the change because this is where the bindings learn which file to save
    // to: set() is given no path.
    Bindings::global().load(file, problems);
    std::string error;
    ASSERT_TRUE(Bindings::global().set("forward", InputDevice::Keyboard, {"i"}, error)) << error;

    // A new run reads the file again.
    Settings::global().reset();
    Bindings::global().reset();
    // After both resets the new key can come from nowhere but the file. The list of problems is
    // shared by all three loads, so the check below covers the first one too.
    Settings::global().load(file, problems);
    Bindings::global().load(file, problems);
    EXPECT_TRUE(problems.empty());
    key(SDLK_w, true);
    pump();
    frames(30);
    EXPECT_FALSE(engine->input().keyHeld("up"));
    // Unlike the "e" of the driving test, the freed "w" does not reach the game under its own name
    // either.
    EXPECT_FALSE(engine->input().keyHeld("w")) << "the old key no longer drives";
    EXPECT_NEAR(speed(), 0, 0.5f);
    key(SDLK_i, true);
    pump();
    frames(90);
    EXPECT_GT(speed(), 5);
}

TEST_F(InputRouterTest, MouseFingersAndTypedTextReachTheInterfaceInWindowPixels) {
    int w = 0, h = 0;
    window->windowSize(w, h);
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 100;
    e.button.y = 50;
    SDL_PushEvent(&e);
    // SDL_Event is a union, so bytes left from the mouse event would be read as fields of the
    // finger event if it were not cleared.
    e = {};
    e.type = SDL_FINGERDOWN;
    e.tfinger.fingerId = 7;
    e.tfinger.x = 0.5f;
    e.tfinger.y = 0.25f;
    SDL_PushEvent(&e);
    e.tfinger.fingerId = 8;  // a second finger is not the pointer
    SDL_PushEvent(&e);
    e.type = SDL_FINGERUP;
    // The finger that came first is lifted while the second is still down. That makes three
    // pointer events in all: the mouse press, finger 7 down and finger 7 up.
    e.tfinger.fingerId = 7;
    SDL_PushEvent(&e);
    e = {};
    e.type = SDL_TEXTINPUT;
    std::snprintf(e.text.text, sizeof e.text.text, "%s", "ção");
    SDL_PushEvent(&e);
    pump();
    ASSERT_EQ(ui.pointers.size(), 3u);
    EXPECT_FALSE(ui.pointers[0].touch);
    EXPECT_EQ(ui.pointers[0].x, 100);
    EXPECT_TRUE(ui.pointers[0].down);
    EXPECT_TRUE(ui.pointers[1].touch);
    // SDL gives finger positions as fractions of the window, from 0 to 1, and they have to be
    // multiplied by its size. The mouse's 100 is in pixels already and arrives unchanged.
    EXPECT_FLOAT_EQ(ui.pointers[1].x, 0.5f * float(w));
    EXPECT_FLOAT_EQ(ui.pointers[1].y, 0.25f * float(h));
    EXPECT_TRUE(ui.pointers[1].down);
    EXPECT_FALSE(ui.pointers[2].down);
    EXPECT_EQ(ui.typed, "ção");
}

TEST_F(InputRouterTest, TheWindowKeepsItsOwnKeysAndReportsClosing) {
    key(SDLK_F11, true);
    EXPECT_FALSE(pump().screenshot);
    EXPECT_TRUE(window->fullscreen());
    key(SDLK_RETURN, true, KMOD_LALT);
    pump();
    EXPECT_FALSE(window->fullscreen()) << "Alt+Enter toggles it back";
    key(SDLK_F12, true);
    EXPECT_TRUE(pump().screenshot);
    // Checked after F11, Alt+Enter and F12 have all gone through the pump, so none of the three
    // was passed on to the interface.
    EXPECT_TRUE(ui.keys.empty()) << "the window's keys are not the game's";
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    // Closing is reported to the caller in the result of pump(), as the screenshot is, and it is
    // left to the caller to act on it.
    EXPECT_TRUE(pump().close);
}

}  // namespace

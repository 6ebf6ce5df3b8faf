// One control set, for the vehicle in use, in the town as shipped: on foot, on the motorbike,
// in the car and in the gas truck, every action's default key and gamepad input is pressed
// through the input router, and only what belongs to the vehicle in use answers.
#include "gadgets/ControlesDoVeiculo.h"

#include "character/ligardesligarmoto.h"
#include "gadgets/Setas.h"
#include "gadgets/SomDoCarro.h"
#include "gadgets/TrocaCam.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Bindings.h"
#include "platform/window/InputRouter.h"
#include "platform/physics/WheelCollider.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextLabel.h"
#include "showroom/SelectionCar.h"
#include "support/EngineFixture.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <string>

namespace {

// Loads the town for one place at a time, sends SDL key and gamepad events through the input
// router, and compares snapshots of the walker, the car, the motorbike and the gas truck. goTo
// brings the player to the place, look takes the snapshot, press wraps an input between snapshots,
// and changed turns their difference into a set of names to match against a table. This sink
// ignores what the router hands it and never asks for the keyboard. A second test checks which
// control panels are showing in each place.
struct SilentUi : UiInputSink {
    void pointer(const UiPointer&) override {}
    void key(const std::string&, bool) override {}
    void text(const std::string&) override {}
    bool wantsKeyboard() const override { return false; }
};

// The order matters: the value indexes WhereNames, the four columns of the expected table and the
// list of shown panels, so a new place has to be added to all of them in the same position.
enum class Where { OnFoot, Motorbike, Car, GasTruck };
const char* const WhereNames[] = {"on foot", "on the motorbike", "in the car", "in the gas truck"};

class ControlesDoVeiculoTest : public EngineFixture {
protected:
    void SetUp() override {
        // The bindings are global and outlast a test, while press sends each action's default
        // input, so they have to be at their defaults.
        Bindings::global().reset();
        router = std::make_unique<InputRouter>(*engine, ui);
    }
    // The router is built on the engine and the sink, so it goes first, before the fixture's
    // members are destroyed.
    void TearDown() override { router.reset(); }

    // A failed ASSERT returns from this helper only, which is also why it returns void; the path
    // in the message tells which button did not answer.
    void click(const std::string& path) { ASSERT_TRUE(component<Button>(path).click()) << path; }

    // A fresh town, the player put where the case says, as a player gets there.
    void goTo(Where where) {
        // Loading again for every case keeps a light, door or indicator switched by one action
        // from showing up in the next.
        loadSceneFile("cidade");
        frames(1);
        // This is a static rather than part of a scene object, so it is set by hand to the same
        // value for each case.
        SelectionCar::carroatual = 0;
        if (where == Where::Motorbike) {
            object("Walking/Person").setPosition(object("Moto").position() + Vec3{-1.2f, -0.5f, 0});
            frames(3);
            click("Moto/GetOnZone/GetOn/GetOn");
            frames(1);
            click("UI/MotoUI/Engine");
            // Sixty frames are one second, enough for the engine's half-second start sequence to
            // finish before anything is measured.
            frames(60);
        } else if (where != Where::OnFoot) {
            // The gas truck is reached through the car too: the player gets in, the car is moved
            // to the depot, and the job is started from there.
            object("Walking/Person").setPosition({-169.7f, 0, 5});
            frames(3);
            click("Player/GetInZone/GetIn/GetIn");
            frames(3);
            if (where == Where::GasTruck) {
                object("Player").setPosition({185, 0, -209});
                frames(3);
                click("Zones/GasDepot/GasDepot/Work");
                frames(30);
            }
        }
        frames(30);  // settled on its springs
    }

    // The largest angle of any wheel, without its sign, so left and right both read as steering
    // and wheels that stay straight do not hide the ones that turn. Without wheels it is 0.
    static float steer(const SceneObject& vehicle) {
        float most = 0;
        for (const WheelCollider* w : vehicle.getComponentsInChildren<WheelCollider>()) most = std::max(most, std::abs(w->steerAngle));
        return most;
    }
    // The strongest brake of any wheel, so a handbrake acting on some of the wheels still counts.
    static float brake(const SceneObject& vehicle) {
        float most = 0;
        for (const WheelCollider* w : vehicle.getComponentsInChildren<WheelCollider>()) most = std::max(most, w->brakeTorque);
        return most;
    }

    // What each action could change, by name.
    std::map<std::string, float> look() {
        // The endings of the names carry meaning: changed picks its tolerance by .x, .z, .heading,
        // .brake and .door, and press replaces .steer and .brake. A value added here under another
        // ending gets the 0.01 tolerance, which suits switches stored as 0 or 1 and counters.
        std::map<std::string, float> out;
        const auto place = [&](const std::string& name, const std::string& path) {
            const SceneObject& o = object(path);
            out[name + ".x"] = o.position().x, out[name + ".z"] = o.position().z;
            out[name + ".heading"] = o.eulerAngles().y;
        };
        place("walker", "Walking/Person");
        const std::pair<const char*, const char*> vehicles[] = {{"car", "Player"}, {"moto", "Moto"}, {"truck", "GasTruck/Truck"}};
        for (const auto& [name, path] : vehicles) {
            place(name, path);
            out[std::string(name) + ".steer"] = steer(object(path));
            out[std::string(name) + ".brake"] = brake(object(path));
        }
        for (const auto& [name, path] : {std::pair{"car", "Player/Indicators"}, std::pair{"moto", "Moto/Indicators"}}) {
            const Setas& s = component<Setas>(path);
            out[std::string(name) + ".left"] = float(s.LeftClick);
            out[std::string(name) + ".right"] = float(s.RightClick);
            out[std::string(name) + ".hazard"] = float(s.AlertButtonClick);
        }
        out["car.lights"] = object("Player/Headlights").activeSelf();
        out["moto.lights"] = object("Moto/Headlight").activeSelf();
        out["car.camera"] = float(component<TrocaCam>("Player").CamAtiva);
        out["car.doorL"] = object("Player/DoorLeft").localEulerAngles().y;
        out["car.doorR"] = object("Player/DoorRight").localEulerAngles().y;
        out["car.window"] = component<Slider>("UI/Dashboard/Window").value();
        out["moto.engine"] = component<ligardesligarmoto>("Moto").condicao;
        out["car.horn"] = float(component<SomDoCarro>("Player").buzinadas);
        out["moto.horn"] = float(component<SomDoCarro>("Moto").buzinadas);
        // Coded as a number to fit the map: 0 for no vehicle, 1 for the car, 2 for the motorbike,
        // 3 for any other. The null test comes first because the later ones use the object.
        const VehicleController* inUse = component<ControlesDoVeiculo>("UI/VehicleControls").emUso();
        out["in use"] = !inUse ? 0 : &inUse->object() == &object("Player") ? 1 : &inUse->object() == &object("Moto") ? 2 : 3;
        return out;
    }

    // The names whose value moved past what settling on springs and easing doors do.
    static std::set<std::string> changed(const std::map<std::string, float>& a, const std::map<std::string, float>& b) {
        std::set<std::string> out;
        // Both snapshots come from look and so hold the same names; at would throw on one missing
        // from the second.
        for (const auto& [name, before] : a) {
            const float after = b.at(name);
            float d = std::abs(after - before);
            // Angles wrap at 360: from 359 to 2 the plain difference is 357, and the shorter way
            // round is 3.
            if (name.ends_with(".heading") || name.ends_with(".doorL") || name.ends_with(".doorR")) d = std::min(d, 360 - d);
            // A brake counts when it holds harder (driving off lets it go).
            if (name.ends_with(".brake")) d = after - before;
            // The brake's tolerance grows with what was already applied: from 40 it is 11, so 52
            // counts as braking and 50 does not.
            const float tolerance = name.ends_with(".x") || name.ends_with(".z")                            ? 0.05f
                                    : name.ends_with(".brake")                                              ? 0.25f * before + 1
                                    : name.ends_with(".heading") || name.find(".door") != std::string::npos ? 0.5f
                                                                                                            : 0.01f;
            // Position and heading fold into one name, so car.x, car.z and car.heading all report
            // car.moved, and the set keeps it once.
            const bool place = name.ends_with(".x") || name.ends_with(".z") || name.ends_with(".heading");
            if (d > tolerance) out.insert(place ? name.substr(0, name.rfind('.')) + ".moved" : name);
        }
        return out;
    }

    void send(const SDL_Event& e) { router->handle(e, InputRouter::Space{}); }
    void keyboard(const std::string& name, bool down) {
        // SDL's key names have spaces where the bindings have underscores: left_shift is looked up
        // as "left shift".
        std::string sdl = name;
        std::replace(sdl.begin(), sdl.end(), '_', ' ');
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = SDL_GetKeyFromName(sdl.c_str());
        send(e);
    }
    void pad(const std::string& name, bool down) {
        SDL_Event e{};
        // The name is tried as a button first, and anything SDL does not know as one is taken for
        // an axis.
        const SDL_GameControllerButton button = SDL_GameControllerGetButtonFromString(name.c_str());
        if (button != SDL_CONTROLLER_BUTTON_INVALID) {
            e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
            e.cbutton.button = Uint8(button);
        } else {
            // A trailing sign gives the direction and is cut off before the lookup: leftx- is the
            // axis leftx pushed to -32767. A name without a sign, such as a trigger, goes to
            // 32767, and letting go sends 0.
            const bool way = name.back() == '-' || name.back() == '+';
            e.type = SDL_CONTROLLERAXISMOTION;
            e.caxis.axis = Uint8(SDL_GameControllerGetAxisFromString(way ? name.substr(0, name.size() - 1).c_str() : name.c_str()));
            e.caxis.value = Sint16(!down ? 0 : name.back() == '-' ? -32767 : 32767);
        }
        send(e);
    }

    // Presses the action's input for half a second (a held action is looked at while held),
    // and what it changed.
    std::set<std::string> press(const InputAction& a, InputDevice device) {
        // Takes the first default input, so each action needs at least one for the keyboard and
        // one for the gamepad.
        const std::string input = (device == InputDevice::Keyboard ? a.defaultKeys : a.defaultPad).front();
        const auto before = look();
        device == InputDevice::Keyboard ? keyboard(input, true) : pad(input, true);
        frames(30);
        auto during = look();
        device == InputDevice::Keyboard ? keyboard(input, false) : pad(input, false);
        // Another half second after letting go gives movements that ease, such as the doors, time
        // to show in the last snapshot.
        frames(30);
        auto after = look();
        // Steering and the handbrake count while held, the rest once let go.
        for (const char* v : {"car", "moto", "truck"})
            for (const char* what : {".steer", ".brake"}) after[std::string(v) + what] = during[std::string(v) + what];
        return changed(before, after);
    }

    // Declared before the router that is built on it, so it is also destroyed after it.
    SilentUi ui;
    std::unique_ptr<InputRouter> router;
};

TEST_F(ControlesDoVeiculoTest, EveryKeyAndPadInputReachesTheVehicleInUseOnly) {
    using S = std::set<std::string>;
    // What each action changes: on foot, on the motorbike, in the car, in the gas truck.
    const std::map<std::string, std::array<S, 4>> expected = {
        {"forward", {S{"walker.moved"}, S{"moto.moved"}, S{"car.moved"}, S{"truck.moved"}}},
        {"back", {S{"walker.moved"}, S{"moto.moved"}, S{"car.moved"}, S{"truck.moved"}}},
        {"left", {S{"walker.moved"}, S{"moto.steer"}, S{"car.steer"}, S{"truck.steer"}}},
        {"right", {S{"walker.moved"}, S{"moto.steer"}, S{"car.steer"}, S{"truck.steer"}}},
        {"handbrake", {S{}, S{"moto.brake"}, S{"car.brake"}, S{"truck.brake"}}},
        {"camera", {S{}, S{}, S{"car.camera"}, S{}}},
        {"lights", {S{}, S{"moto.lights"}, S{"car.lights"}, S{}}},
        {"indicator_left", {S{}, S{"moto.left"}, S{"car.left"}, S{}}},
        {"indicator_right", {S{}, S{"moto.right"}, S{"car.right"}, S{}}},
        {"hazards", {S{}, S{"moto.hazard"}, S{"car.hazard"}, S{}}},
        {"door_left", {S{}, S{}, S{"car.doorL"}, S{}}},
        {"door_right", {S{}, S{}, S{"car.doorR"}, S{}}},
        {"window", {S{}, S{}, S{"car.window"}, S{}}},
        {"horn", {S{}, S{"moto.horn"}, S{"car.horn"}, S{}}},
        // Off the motorbike or out of the car beside it; nobody leaves the gas truck but by
        // ending the job.
        {"get_on_off", {S{}, S{"in use", "walker.moved"}, S{"in use", "walker.moved"}, S{}}},
        {"engine", {S{}, S{"moto.engine"}, S{}, S{}}},
        {"gps_off", {S{}, S{}, S{}, S{}}},
        {"pause", {S{}, S{}, S{}, S{}}},
        // It turns the camera, which none of the vehicles' states shows.
        {"camera_look", {S{}, S{}, S{}, S{}}},
    };
    // Stops before the long loop when an action was added or removed without its row. The 19 rows,
    // four places and two devices make 152 cases, each with its own town.
    ASSERT_EQ(expected.size(), Bindings::actions().size()) << "every action has its row";
    for (const Where where : {Where::OnFoot, Where::Motorbike, Where::Car, Where::GasTruck})
        for (const InputDevice device : {InputDevice::Keyboard, InputDevice::Gamepad})
            for (const InputAction& a : Bindings::actions()) {
                SCOPED_TRACE(std::string(WhereNames[int(where)]) + ", " + a.id + (device == InputDevice::Keyboard ? " (key)" : " (pad)"));
                goTo(where);
                const auto seen = press(a, device);
                // Compares whole sets, so an effect too many fails as well as one missing: the
                // lights action in the car must give car.lights and nothing from the motorbike.
                EXPECT_EQ(seen, expected.at(a.id)[size_t(where)]);
            }
}

TEST_F(ControlesDoVeiculoTest, EachPlaceShowsItsOwnControlsAndNoneOnFoot) {
    const char* const panels[] = {"UI/Dashboard", "UI/CarUI", "UI/MotoUI", "UI/TruckUI"};
    // One set for each place, in the order of Where. Panels not named in the set must be hidden,
    // so on foot all four are.
    const std::set<std::string> shown[] = {{}, {"UI/MotoUI"}, {"UI/Dashboard", "UI/CarUI"}, {"UI/TruckUI"}};
    for (const Where where : {Where::OnFoot, Where::Motorbike, Where::Car, Where::GasTruck}) {
        SCOPED_TRACE(WhereNames[int(where)]);
        goTo(where);
        for (const char* p : panels) EXPECT_EQ(object(p).activeInHierarchy(), shown[int(where)].count(p) == 1) << p;
    }
    // The motorbike with its engine off is still the one in use while its rider sits on it.
    goTo(Where::Motorbike);
    // goTo has already pressed this button once to start the engine, so this press stops it.
    click("UI/MotoUI/Engine");
    frames(2);
    EXPECT_TRUE(object("UI/MotoUI").activeInHierarchy());
    // Driven, the gas truck shows its own speed.
    goTo(Where::GasTruck);
    // Held for two seconds so the truck picks up speed; the label is read right after letting go,
    // with no frame in between for it to slow down.
    keyboard("up", true);
    frames(120);
    keyboard("up", false);
    EXPECT_NE(component<TextLabel>("UI/TruckUI/Speed").text, "0 km/h");
}

}  // namespace

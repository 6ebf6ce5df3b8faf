// The player's controls: every action the game adds (accelerate, steer, lights, pause...) with
// the keyboard keys and gamepad inputs bound to it, kept in settings.json as "keys.<action>" and
// "pad.<action>" (names parted by spaces) and written back at once when a binding changes.
//
// Input names are the ones the interface layer is given:
// - keyboard keys by their lower-case name with spaces as underscores: "w", "up", "space",
//   "return", "left_shift", "f5";
// - gamepad buttons of a standard controller: "a", "b", "x", "y", "back", "start",
//   "leftshoulder", "rightshoulder", "leftstick", "rightstick", "dpup", "dpdown", "dpleft",
//   "dpright"; its sticks pushed one way: "leftx-", "leftx+", "lefty-" (up), "lefty+",
//   "rightx-", "rightx+", "righty-", "righty+"; and its triggers: "lefttrigger",
//   "righttrigger". The interface sees these as "pad_" followed by the name.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

enum class InputDevice { Keyboard, Gamepad };

struct InputAction {
    std::string id;     // "forward", "lights"; the settings keys use it
    std::string label;  // what the controls menu shows
    // While one of its inputs is held, the engine sees this key held (what the driving and
    // walking controllers read); empty for actions that press a button instead.
    std::string heldKey;
    // A press taps the first on-screen button that is shown and enabled and is bound to one of
    // these "Component.operation"s (the lights switch, the indicators...).
    std::vector<std::string> taps;
    std::vector<std::string> defaultKeys;
    std::vector<std::string> defaultPad;
    // Or the first such button on an object of one of these names (the doors' buttons, which
    // their door listens to rather than binding an operation); or, with no such button, the
    // first such slider, which a press sends to its other end (the window: open, shut).
    std::vector<std::string> tapsNamed = {};
};

class Bindings {
public:
    // The process-wide bindings, holding the defaults until `load`.
    static Bindings& global();

    // Adds an action at the end of the controls menu's list: called by the game at start, before
    // the settings file is read (its default inputs become the defaults of its settings keys).
    // An id given again replaces that action and takes its defaults back. The engine itself
    // knows two ids: "pause" toggles the pause menu, and the held key "camera_look" turns the
    // camera with the mouse or the right stick.
    static void addAction(InputAction action);
    // Every action, in the order the controls menu lists them.
    static const std::vector<InputAction>& actions();
    static const InputAction* action(const std::string& id);
    // Whether `name` is an input of the device that can be bound (see the list above).
    static bool validInput(InputDevice device, const std::string& name);

    // Reads the bindings from the settings (loaded already from `file`); a binding naming an
    // input that does not exist is reported in `problems` and its default holds. Changes are
    // written to `file` from then on; without a load they are kept in memory only.
    void load(const std::filesystem::path& file, std::vector<std::string>& problems);

    std::vector<std::string> get(const std::string& action, InputDevice device) const;
    // Binds exactly these inputs (none leaves the action unbound on that device) and writes
    // settings.json at once. An input already bound to another action is taken from it, so
    // one press never does two things. False, with the reason, for an unknown action or input,
    // or when the file cannot be written (the binding still holds for this run).
    bool set(const std::string& action, InputDevice device, const std::vector<std::string>& inputs, std::string& error);
    // Every action back to its default inputs on both devices, written at once.
    bool resetAll(std::string& error);
    // Writes every binding to the settings file.
    bool save(std::string& error) const;

    // The actions an input is bound to (at most one, as `set` keeps them apart; defaults may
    // share only when the player's file made them so).
    std::vector<const InputAction*> actionsFor(InputDevice device, const std::string& input) const;

    // Back to the defaults, forgetting the file (tests).
    void reset();

    static std::string settingKey(const std::string& action, InputDevice device);

    // Moves on whenever a binding may have changed (load, set, reset), so what shows the keys
    // can rebuild its text only then.
    unsigned revision() const { return revision_; }

private:
    Bindings();
    std::vector<std::vector<std::string>> keys_;  // by action index
    std::vector<std::vector<std::string>> pad_;
    std::optional<std::filesystem::path> file_;
    unsigned revision_ = 0;
};

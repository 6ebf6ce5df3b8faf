// The controls' actions as the game adds them, and keeping the player's bindings in the settings.
#include "platform/input/Bindings.h"

#include "platform/input/KeyNames.h"
#include "platform/services/Settings.h"

#include <algorithm>
#include <sstream>

namespace {

// Splits on any run of whitespace and drops a repeated name, keeping the first one's place: "up w
// up" gives "up", "w". Blank text gives an empty list, which means the action is unbound.
std::vector<std::string> splitNames(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string name; in >> name;)
        if (std::find(out.begin(), out.end(), name) == out.end()) out.push_back(name);
    return out;
}

// The inverse of splitNames for names without spaces: "up", "w" gives "up w". The separator is
// skipped while the output is still empty.
std::string joinNames(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : " ") + n;
    return out;
}

// Built at first use, so it exists whatever order the statics of other files start in. An action's
// index in this list is also its index in keys_ and pad_.
std::vector<InputAction>& addedActions() {
    static std::vector<InputAction> list;
    return list;
}

}  // namespace

const std::vector<InputAction>& Bindings::actions() { return addedActions(); }

void Bindings::addAction(InputAction action) {
    // The defaults are registered while `action` is still whole; further down it is moved into the
    // list.
    Settings::addDefault(settingKey(action.id, InputDevice::Keyboard), joinNames(action.defaultKeys));
    Settings::addDefault(settingKey(action.id, InputDevice::Gamepad), joinNames(action.defaultPad));
    std::vector<InputAction>& list = addedActions();
    const auto it = std::find_if(list.begin(), list.end(), [&](const InputAction& a) { return a.id == action.id; });
    const size_t index = size_t(it - list.begin());
    if (it == list.end())
        list.push_back(std::move(action));
    else
        *it = std::move(action);
    // The list must hold the action before this call: the first call to global() runs the
    // constructor, which fills both tables from the list. The resize then covers the case where
    // the bindings existed already and a new action made the list longer.
    Bindings& b = global();
    b.keys_.resize(list.size());
    b.pad_.resize(list.size());
    b.keys_[index] = list[index].defaultKeys;
    b.pad_[index] = list[index].defaultPad;
    ++b.revision_;
}

const InputAction* Bindings::action(const std::string& id) {
    for (const InputAction& a : actions())
        if (a.id == id) return &a;
    return nullptr;
}

bool Bindings::validInput(InputDevice device, const std::string& name) {
    return device == InputDevice::Keyboard ? input::isKeyName(name) : input::isPadInputName(name);
}

// "lights" gives "keys.lights" for the keyboard and "pad.lights" for the gamepad.
std::string Bindings::settingKey(const std::string& action, InputDevice device) {
    return (device == InputDevice::Keyboard ? "keys." : "pad.") + action;
}

Bindings& Bindings::global() {
    static Bindings b;
    return b;
}

Bindings::Bindings() { reset(); }

void Bindings::reset() {
    keys_.clear();
    pad_.clear();
    for (const InputAction& a : actions()) {
        keys_.push_back(a.defaultKeys);
        pad_.push_back(a.defaultPad);
    }
    // Without a file, `set` and `save` change memory and the settings but write nothing. Callers
    // that want to keep the file have to put it back after this.
    file_.reset();
    ++revision_;
}

void Bindings::load(const std::filesystem::path& file, std::vector<std::string>& problems) {
    // Starting from the defaults lets a refused binding below simply be skipped. The file is
    // assigned afterwards because reset clears it.
    reset();
    file_ = file;
    const Settings& s = Settings::global();
    for (size_t i = 0; i < actions().size(); ++i) {
        const InputAction& a = actions()[i];
        for (InputDevice d : {InputDevice::Keyboard, InputDevice::Gamepad}) {
            const std::string key = settingKey(a.id, d);
            std::vector<std::string> names = splitNames(s.getString(key));
            // The bad names are gathered so one problem line can list them together.
            std::string bad;
            for (const std::string& n : names)
                if (!validInput(d, n)) bad += (bad.empty() ? "" : ", ") + n;
            if (!bad.empty()) {
                problems.push_back(file.string() + ": " + key + ": " + bad +
                                   (d == InputDevice::Keyboard ? " is not a key name" : " is not a gamepad input") +
                                   "; the default binding is used");
                // One bad name discards the whole setting: "w foo" leaves the action on its
                // default keys, not on "w" alone. The action's other device is judged separately.
                continue;
            }
            (d == InputDevice::Keyboard ? keys_ : pad_)[i] = std::move(names);
        }
    }
}

std::vector<std::string> Bindings::get(const std::string& id, InputDevice device) const {
    for (size_t i = 0; i < actions().size(); ++i)
        if (actions()[i].id == id) return (device == InputDevice::Keyboard ? keys_ : pad_)[i];
    return {};
}

bool Bindings::set(const std::string& id, InputDevice device, const std::vector<std::string>& inputs, std::string& error) {
    const auto it = std::find_if(actions().begin(), actions().end(), [&](const InputAction& a) { return a.id == id; });
    if (it == actions().end()) {
        error = id + ": is not an action";
        return false;
    }
    // Every name is checked before anything is touched, so a refused call leaves the bindings as
    // they were.
    for (const std::string& n : inputs)
        if (!validInput(device, n)) {
            error = n + (device == InputDevice::Keyboard ? ": is not a key name" : ": is not a gamepad input");
            return false;
        }
    auto& table = device == InputDevice::Keyboard ? keys_ : pad_;
    const size_t index = size_t(it - actions().begin());
    // Settings keys whose value this call changes; these are what gets written to the file.
    std::vector<std::string> keys;
    for (size_t i = 0; i < table.size(); ++i) {
        if (i == index) continue;
        const size_t before = table[i].size();
        // Takes the inputs from the other actions of the same device. If "forward" has "up w" and
        // "w" goes to "lights", "forward" keeps "up" and "keys.forward" joins the keys to write.
        std::erase_if(table[i], [&](const std::string& n) { return std::find(inputs.begin(), inputs.end(), n) != inputs.end(); });
        if (table[i].size() != before) keys.push_back(settingKey(actions()[i].id, device));
    }
    // Going through text and back drops names given twice, so "w", "w" is stored as "w".
    table[index] = splitNames(joinNames(inputs));
    ++revision_;
    keys.push_back(settingKey(id, device));
    Settings& s = Settings::global();
    // The settings in memory get the device's whole table; the file is then given just the keys
    // listed above.
    for (size_t i = 0; i < table.size(); ++i) s.set(settingKey(actions()[i].id, device), joinNames(table[i]));
    if (!file_) return true;
    return s.write(*file_, keys, error);
}

bool Bindings::resetAll(std::string& error) {
    // Copied first because reset forgets the file, and save would then have nowhere to write.
    const std::optional<std::filesystem::path> file = file_;
    reset();
    file_ = file;
    return save(error);
}

bool Bindings::save(std::string& error) const {
    Settings& s = Settings::global();
    std::vector<std::string> keys;
    for (size_t i = 0; i < actions().size(); ++i) {
        for (InputDevice d : {InputDevice::Keyboard, InputDevice::Gamepad}) {
            const std::string key = settingKey(actions()[i].id, d);
            s.set(key, joinNames((d == InputDevice::Keyboard ? keys_ : pad_)[i]));
            keys.push_back(key);
        }
    }
    if (!file_) return true;
    return s.write(*file_, keys, error);
}

// The pointers lead into the action list, so they must not be kept across a later addAction, which
// may move its elements.
std::vector<const InputAction*> Bindings::actionsFor(InputDevice device, const std::string& input) const {
    std::vector<const InputAction*> out;
    const auto& table = device == InputDevice::Keyboard ? keys_ : pad_;
    for (size_t i = 0; i < table.size(); ++i)
        if (std::find(table[i].begin(), table[i].end(), input) != table[i].end()) out.push_back(&actions()[i]);
    return out;
}

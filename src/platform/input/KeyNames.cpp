// Key and gamepad input names from SDL's own names, lower-cased.
#include "platform/input/KeyNames.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>

namespace input {

// "Left Shift" becomes "left_shift". The cast to unsigned char matters because std::tolower is
// undefined for negative values, which bytes of non-ASCII key names can be.
std::string keyName(int sdlKeycode) {
    std::string name = SDL_GetKeyName(SDL_Keycode(sdlKeycode));
    for (char& c : name) c = c == ' ' ? '_' : char(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

bool isKeyName(const std::string& name) {
    // A space would break the name in two when the settings text is split.
    if (name.empty() || name.find(' ') != std::string::npos) return false;
    std::string sdl = name;
    std::replace(sdl.begin(), sdl.end(), '_', ' ');
    // The name goes to SDL's code and back. "left_shift" is looked up as "left shift" and returns
    // as "left_shift", so it passes; "W" finds the same key as "w" but returns as "w", so it is
    // refused.
    const SDL_Keycode code = SDL_GetKeyFromName(sdl.c_str());
    // Only the game's own spelling of the key counts, so a file cannot hold two names for one key.
    return code != SDLK_UNKNOWN && keyName(code) == name;
}

std::string padButtonName(int sdlButton) {
    const char* name = SDL_GameControllerGetStringForButton(SDL_GameControllerButton(sdlButton));
    // SDL answers null for a button it does not know, and a std::string must not be built from
    // null.
    return name ? name : "";
}

std::string padAxisName(int sdlAxis) {
    const char* name = SDL_GameControllerGetStringForAxis(SDL_GameControllerAxis(sdlAxis));
    return name ? name : "";
}

bool isPadInputName(const std::string& name) {
    if (SDL_GameControllerGetButtonFromString(name.c_str()) != SDL_CONTROLLER_BUTTON_INVALID) return true;
    // Triggers are pulled in one direction, so their names carry no sign, unlike the stick axes
    // below.
    if (name == "lefttrigger" || name == "righttrigger") return true;
    if (name.size() < 2 || (name.back() != '-' && name.back() != '+')) return false;
    // What is left without the sign must be a stick axis: "leftx-" passes as "leftx", while
    // "leftx" alone was already refused for having no direction.
    const std::string stick = name.substr(0, name.size() - 1);
    return stick == "leftx" || stick == "lefty" || stick == "rightx" || stick == "righty";
}

namespace {

// Takes the first letter of up, down, left or right; the default branch serves 'r'. The bytes are
// the arrows in UTF-8.
const char* arrow(char way) {
    switch (way) {
        case 'u':
            return "\xE2\x86\x91";  // ↑
        case 'd':
            return "\xE2\x86\x93";  // ↓
        case 'l':
            return "\xE2\x86\x90";  // ←
        default:
            return "\xE2\x86\x92";  // →
    }
}

// The label function is passed in so keys and pad inputs share the joining: "up", "w" with
// keyLabel gives "↑ / W", and an empty list gives "-".
std::string joinedLabels(const std::vector<std::string>& names, std::string (*label)(const std::string&)) {
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : " / ") + label(n);
    return out.empty() ? "-" : out;
}

}  // namespace

std::string keyLabel(const std::string& name) {
    static const std::pair<const char*, const char*> named[] = {
        {"up", arrow('u')},      {"down", arrow('d')},       {"left", arrow('l')},  {"right", arrow('r')},
        {"space", "Espaço"},     {"escape", "Esc"},          {"return", "Enter"},   {"backspace", "Apagar"},
        {"left_shift", "Shift"}, {"right_shift", "Shift D"}, {"left_ctrl", "Ctrl"}, {"right_ctrl", "Ctrl D"},
        {"left_alt", "Alt"},     {"right_alt", "AltGr"},     {"delete", "Del"},     {"insert", "Ins"},
    };
    for (const auto& [n, label] : named)
        if (name == n) return label;
    // Names outside the table are tidied by rule: "f5" shows as "F5" and "page_up" as "Page up".
    // Only an ASCII first letter is raised, so the first byte of a multi-byte character is left
    // intact.
    std::string out = name;
    std::replace(out.begin(), out.end(), '_', ' ');
    if (!out.empty() && out[0] >= 'a' && out[0] <= 'z') out[0] = char(out[0] - 'a' + 'A');
    return out;
}

std::string padLabel(const std::string& name) {
    static const std::pair<const char*, const char*> named[] = {
        {"leftshoulder", "LB"}, {"rightshoulder", "RB"}, {"lefttrigger", "LT"}, {"righttrigger", "RT"}, {"leftstick", "L3"},
        {"rightstick", "R3"},   {"back", "Back"},        {"start", "Start"},    {"guide", "Guide"},
    };
    for (const auto& [n, label] : named)
        if (name == n) return label;
    // The letter after "dp" picks the arrow: "dpup" has 'u' at index 2 and shows as "D-pad ↑".
    if (name.rfind("dp", 0) == 0 && name.size() > 2) return std::string("D-pad ") + arrow(name[2]);
    if (name.size() > 2 && (name.back() == '-' || name.back() == '+')) {
        // A stick pushed one way: "leftx-" is the left stick to the left, "righty+" the right one down.
        const bool positive = name.back() == '+';
        // The axis letter stands just before the sign. SDL's y axes grow downwards, so in
        // "righty+" the 'y' with '+' gives 'd', shown as "RS ↓".
        const char way = name[name.size() - 2] == 'x' ? (positive ? 'r' : 'l') : (positive ? 'd' : 'u');
        return std::string(name.rfind("left", 0) == 0 ? "LS " : "RS ") + arrow(way);
    }
    // What remains, such as the face buttons, is shown in capitals: "a" as "A".
    std::string out = name;
    for (char& c : out) c = char(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

std::string keyLabels(const std::vector<std::string>& names) { return joinedLabels(names, keyLabel); }
std::string padLabels(const std::vector<std::string>& names) { return joinedLabels(names, padLabel); }

}  // namespace input

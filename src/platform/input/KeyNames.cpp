// Key and gamepad input names from SDL's own names, lower-cased.
#include "platform/input/KeyNames.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>

namespace input {

std::string keyName(int sdlKeycode) {
    std::string name = SDL_GetKeyName(SDL_Keycode(sdlKeycode));
    for (char& c : name) c = c == ' ' ? '_' : char(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

bool isKeyName(const std::string& name) {
    if (name.empty() || name.find(' ') != std::string::npos) return false;
    std::string sdl = name;
    std::replace(sdl.begin(), sdl.end(), '_', ' ');
    const SDL_Keycode code = SDL_GetKeyFromName(sdl.c_str());
    // Only the game's own spelling of the key counts, so a file cannot hold two names for one key.
    return code != SDLK_UNKNOWN && keyName(code) == name;
}

std::string padButtonName(int sdlButton) {
    const char* name = SDL_GameControllerGetStringForButton(SDL_GameControllerButton(sdlButton));
    return name ? name : "";
}

std::string padAxisName(int sdlAxis) {
    const char* name = SDL_GameControllerGetStringForAxis(SDL_GameControllerAxis(sdlAxis));
    return name ? name : "";
}

bool isPadInputName(const std::string& name) {
    if (SDL_GameControllerGetButtonFromString(name.c_str()) != SDL_CONTROLLER_BUTTON_INVALID) return true;
    if (name == "lefttrigger" || name == "righttrigger") return true;
    if (name.size() < 2 || (name.back() != '-' && name.back() != '+')) return false;
    const std::string stick = name.substr(0, name.size() - 1);
    return stick == "leftx" || stick == "lefty" || stick == "rightx" || stick == "righty";
}

}  // namespace input

// The names the game gives keyboard keys and gamepad inputs (see Bindings.h), from SDL's codes.
#pragma once
#include <string>

namespace input {

// "w", "up", "left_shift", "return"; empty for a key SDL does not name.
std::string keyName(int sdlKeycode);
bool isKeyName(const std::string& name);
// "a", "start", "dpup"; empty for an unknown button.
std::string padButtonName(int sdlButton);
// "leftx", "righttrigger"; empty for an unknown axis.
std::string padAxisName(int sdlAxis);
bool isPadInputName(const std::string& name);

}  // namespace input

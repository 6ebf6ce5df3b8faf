// The names the game gives keyboard keys and gamepad inputs (see Bindings.h), from SDL's codes.
#pragma once
#include <string>
#include <vector>

namespace input {

// "w", "up", "left_shift", "return"; empty for a key SDL does not name.
std::string keyName(int sdlKeycode);
bool isKeyName(const std::string& name);
// "a", "start", "dpup"; empty for an unknown button.
std::string padButtonName(int sdlButton);
// "leftx", "righttrigger"; empty for an unknown axis.
std::string padAxisName(int sdlAxis);
bool isPadInputName(const std::string& name);

// How a key or a gamepad input is shown to the player: "W", "↑", "Espaço", "Esc"; "RT", "LB",
// "LS ↑" (the left stick pushed up), "L3" (the left stick pressed).
std::string keyLabel(const std::string& name);
std::string padLabel(const std::string& name);
// The inputs of one action for the player, "↑ / W"; "-" for none.
std::string keyLabels(const std::vector<std::string>& names);
std::string padLabels(const std::vector<std::string>& names);

}  // namespace input

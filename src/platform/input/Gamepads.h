// Gamepads beyond SDL's own list: extra controller mappings read from gamecontrollerdb.txt beside
// settings.json (the community's format, one mapping a line), and the pads plugged in by name
// for the controls menu.
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace gamepads {

// A mappings file larger than this is refused unread (the community's whole list is a few
// hundred kilobytes).
constexpr std::uintmax_t MostMappingBytes = 8u << 20;

// gamecontrollerdb.txt in the folder of settings.json.
std::filesystem::path mappingsFile();

struct MappingsRead {
    int added = 0;                      // mappings new to SDL or replacing one it had
    int skipped = 0;                    // lines for another platform
    std::vector<std::string> problems;  // "FILE:LINE: what", one per line SDL refused
};
// Adds the mappings of `file` to SDL's; SDL's game controller part must be started. Nothing,
// with the reason in `error`, when the file cannot be read or is too large; lines SDL refuses
// are listed in the result and the others still count.
std::optional<MappingsRead> addMappings(const std::filesystem::path& file, std::string& error);
// Reads mappingsFile() when there is one, with what happened in the log.
void loadPlayerMappings();

struct Pad {
    std::string name;
    bool mapped = true;  // false: a joystick without a controller mapping, driven by its first axes and buttons
};
// The gamepads and joysticks plugged in now (none when SDL's joystick part is not started).
std::vector<Pad> connected();
// What the controls menu says of them: "Controle: NAME", "Controles: A, B", "NAME (sem
// mapeamento)" for a joystick without one, "Nenhum controle conectado".
std::string connectedText(const std::vector<Pad>& pads);

}  // namespace gamepads

// Controller mappings from the player's file, and the pads plugged in, through SDL.
#include "platform/input/Gamepads.h"

#include "platform/core/Log.h"
#include "platform/services/Settings.h"

#include <SDL.h>

#include <fstream>

namespace gamepads {

namespace {

// A mapping line names the platform it is for ("platform:Linux,"); lines without one are for
// every platform.
bool forThisPlatform(const std::string& line) {
    const size_t at = line.find("platform:");
    if (at == std::string::npos) return true;
    const size_t end = line.find(',', at);
    // The 9 is the length of "platform:". In "platform:Linux," found at 0 the comma is at 14, so
    // 14 - 0 - 9 = 5 characters are taken, "Linux". Without a comma the rest of the line is the
    // name, and it has to equal SDL's name exactly, case included.
    const std::string platform = line.substr(at + 9, end == std::string::npos ? std::string::npos : end - at - 9);
    return platform == SDL_GetPlatform();
}

}  // namespace

std::filesystem::path mappingsFile() { return Settings::defaultPath().parent_path() / "gamecontrollerdb.txt"; }

std::optional<MappingsRead> addMappings(const std::filesystem::path& file, std::string& error) {
    std::error_code ec;
    // The size is asked before opening, so an oversized file costs no reading. A missing file or a
    // folder also ends here, through the error code instead of an exception.
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) {
        error = file.string() + ": cannot be read (" + ec.message() + ")";
        return std::nullopt;
    }
    if (size > MostMappingBytes) {
        // Shifting by 20 turns bytes into MiB for the message: 8388608 becomes 8. A file of
        // exactly that size is still read.
        error = file.string() + ": larger than " + std::to_string(MostMappingBytes >> 20) + " MiB, so it was not read";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ": cannot be opened";
        return std::nullopt;
    }
    MappingsRead read;
    std::string line;
    // The number moves on for blank, comment and skipped lines too, so a reported problem matches
    // the line an editor shows.
    for (int number = 1; std::getline(in, line); ++number) {
        // The file is opened as binary, so lines ending in CR LF still carry the CR here.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#') continue;
        if (!forThisPlatform(line)) {
            ++read.skipped;
            continue;
        }
        // SDL returns 1 for a new mapping, 0 for one that replaced another and -1 for an error, so
        // both 0 and 1 count as added. SDL_GetError is read before any other SDL call can change
        // it.
        if (SDL_GameControllerAddMapping(line.c_str() + start) < 0)
            read.problems.push_back(file.string() + ":" + std::to_string(number) + ": not a controller mapping (" + SDL_GetError() + ")");
        else
            ++read.added;
    }
    return read;
}

void loadPlayerMappings() {
    const std::filesystem::path file = mappingsFile();
    std::error_code ec;
    // Having no file is the ordinary case and is not logged.
    if (!std::filesystem::exists(file, ec)) return;
    std::string error;
    const auto read = addMappings(file, error);
    if (!read) {
        logWarning(error + "; the gamepads use SDL's own mappings");
        return;
    }
    // A file of many bad lines is named a few times, not line by line.
    constexpr size_t MostListed = 5;
    // With 12 refused lines, 5 are logged in full and the next warning says "7 more lines".
    for (size_t i = 0; i < read->problems.size() && i < MostListed; ++i) logWarning(read->problems[i]);
    if (read->problems.size() > MostListed)
        logWarning(file.string() + ": " + std::to_string(read->problems.size() - MostListed) + " more lines were not mappings");
    logInfo(file.string() + ": " + std::to_string(read->added) + " gamepad mappings added");
}

std::vector<Pad> connected() {
    std::vector<Pad> out;
    // Asks SDL for joysticks only once that part has been started.
    if (!SDL_WasInit(SDL_INIT_JOYSTICK)) return out;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        const bool mapped = SDL_IsGameController(i);
        // The index is a device position, good just for this pass, since it shifts as pads come
        // and go. SDL may give a null name, which is why the next line tests the pointer before
        // the text; the name is copied into the Pad.
        const char* name = mapped ? SDL_GameControllerNameForIndex(i) : SDL_JoystickNameForIndex(i);
        out.push_back({name && *name ? name : "sem nome", mapped});
    }
    return out;
}

// Two pads, "A" mapped and "B" not, give "Controles: A, B (sem mapeamento)".
std::string connectedText(const std::vector<Pad>& pads) {
    if (pads.empty()) return "Nenhum controle conectado";
    std::string out = pads.size() == 1 ? "Controle: " : "Controles: ";
    for (size_t i = 0; i < pads.size(); ++i) {
        if (i) out += ", ";
        out += pads[i].name;
        if (!pads[i].mapped) out += " (sem mapeamento)";
    }
    return out;
}

}  // namespace gamepads

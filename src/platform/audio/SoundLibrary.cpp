// Reading and caching sound clips.
#include "platform/audio/SoundLibrary.h"

#include "platform/services/DataFolder.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

namespace {
// Larger than any sound the game ships by far; a bigger file is refused unread.
constexpr std::uintmax_t MaxClipBytes = 64u << 20;
}  // namespace

// Built on the first call, so defaultDataFolder() is first asked for then and not at program
// start.
SoundLibrary& SoundLibrary::global() {
    static SoundLibrary library;
    return library;
}

SoundLibrary::SoundLibrary() { folder_ = defaultDataFolder() / "assets" / "sounds"; }

// Both maps are keyed by name alone, so entries from the old folder would answer for the new one.
// Clips put in through add() go as well and must be added again.
void SoundLibrary::setFolder(std::filesystem::path folder) {
    folder_ = std::move(folder);
    failures_.clear();
    clips_.clear();
}

// Dots, backslashes and colons fail the character test, so "cars/horn" passes and "horn.wav" does
// not. The cast matters because isalnum is undefined for a negative char.
bool SoundLibrary::isPlainName(const std::string& n) {
    if (n.empty() || n.size() > 128 || n.front() == '/' || n.back() == '/' || n.find("..") != std::string::npos) return false;
    for (char c : n)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '/')) return false;
    return true;
}

// A failure is remembered until add(), remove() or setFolder() clears it, so a file that appears
// later is not noticed before then. `error` is left as it was when a clip is found.
std::shared_ptr<const AudioClip> SoundLibrary::find(const std::string& name, std::string& error) {
    if (auto it = clips_.find(name); it != clips_.end()) return it->second;
    if (auto it = failures_.find(name); it != failures_.end()) {
        error = it->second;
        return nullptr;
    }
    const std::filesystem::path file = folder_ / (name + ".wav");
    const auto fail = [&](const std::string& what) -> std::shared_ptr<const AudioClip> {
        error = file.string() + ": " + what;
        failures_[name] = error;
        return nullptr;
    };
    // This stands before the first file access, so a name with ".." never reaches the disk.
    if (!isPlainName(name)) return fail("not a sound name (letters, digits, '-', '_' and '/')");
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) return fail("no such sound file");
    if (size > MaxClipBytes) return fail("larger than " + std::to_string(MaxClipBytes >> 20) + " MiB");
    std::ifstream in(file, std::ios::binary);
    if (!in) return fail("cannot be opened");
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string what;
    auto clip = AudioClip::parseWav(bytes, what);
    if (!clip) return fail(what);
    clips_[name] = clip;
    return clip;
}

void SoundLibrary::add(const std::string& name, std::shared_ptr<const AudioClip> clip) {
    // Without this, the old failure would come back once the clip left clips_.
    failures_.erase(name);
    clips_[name] = std::move(clip);
}

void SoundLibrary::remove(const std::string& name) {
    failures_.erase(name);
    clips_.erase(name);
}

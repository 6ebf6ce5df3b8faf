// The game's sound clips by name: NAME is the file assets/sounds/NAME.wav under the data
// folder, read once and shared. Clips made in code can be added under a name too.
#pragma once
#include "platform/audio/AudioClip.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>

class SoundLibrary {
public:
    static SoundLibrary& global();

    // Letters, digits, '-', '_' and '/' (no leading '/', no ".."): the name stays inside assets/sounds.
    static bool isPlainName(const std::string& name);

    // The clip, or null with `error` saying which file and what is wrong.
    std::shared_ptr<const AudioClip> find(const std::string& name, std::string& error);
    void add(const std::string& name, std::shared_ptr<const AudioClip> clip);
    void remove(const std::string& name);

    // The folder holding the clips: assets/sounds of defaultDataFolder() until set.
    const std::filesystem::path& folder() const { return folder_; }
    void setFolder(std::filesystem::path folder);

private:
    SoundLibrary();
    std::filesystem::path folder_;
    std::map<std::string, std::shared_ptr<const AudioClip>> clips_;
    // Names that failed to read, with why, so a bad file is read and reported once.
    std::map<std::string, std::string> failures_;
};

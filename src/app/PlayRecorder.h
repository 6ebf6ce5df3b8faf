// `vilarejo --record FILE.vsc`: windowed play written down as a scenario script that
// `vilarejo run --headless --script FILE.vsc` replays to the same money, store and positions.
// The script starts from the save as it was (`store set` lines) and the scene the play began
// in, then lists per frame what the player did: the keys held (`hold`), keys pressed (`key`),
// and the buttons tapped, sliders moved and fields typed into, by object path.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

class GameSession;

class PlayRecorder {
public:
    // Starts recording the session as it stands (its store and scene). Only one recorder
    // listens to the interface at a time.
    explicit PlayRecorder(GameSession& session);
    ~PlayRecorder();
    PlayRecorder(const PlayRecorder&) = delete;
    PlayRecorder& operator=(const PlayRecorder&) = delete;

    // Call just before each simulation frame: notes the input that frame will see.
    void beforeFrame();
    // The script so far.
    std::string script() const;
    // Writes the script; false, with the reason, when the file cannot be written.
    bool write(const std::filesystem::path& file, std::string& error) const;

private:
    void flushFrames() const;
    GameSession& session_;
    std::vector<std::string> head_;
    mutable std::vector<std::string> lines_;
    // A run of frames with the same keys held, not yet written out.
    mutable std::vector<std::string> runKeys_;
    mutable uint64_t runFrames_ = 0;
};

// Adds `hold [KEY...] FRAMES` to the scenario scripts: runs the frames with exactly those keys
// held (as a keyboard holds them) and lets go of them after.
void registerRecorderCommands();

// A word as a scenario script reads it: quoted, with \" and \\ escaped, when it needs to be.
std::string scriptWord(const std::string& word);

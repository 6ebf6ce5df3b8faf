// `vilarejo --record FILE.vsc`: windowed play written down as a scenario script that
// `vilarejo run --headless --script FILE.vsc` replays to the same money, store and positions.
// The script starts from the save as it was (`store set` lines) and the scene the play began
// in, then lists per frame what the player did: the keys held (`hold`), keys pressed (`key`),
// the buttons tapped, sliders moved and fields typed into, by object path, and what a key did
// to the pause menu (`pause`). What is typed into a secret field is not written, only that it
// was typed. Once given its file the recorder writes each line as it is made, so a crash or a
// lost display keeps what was played. Every recorder also keeps the crash handler's copy of
// the script up to date (crashReplay()), file or not.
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
    // The recorder listening to the interface now, if any.
    static PlayRecorder* listening();
    // The script so far.
    std::string script() const;
    // Writes the script so far to `file` (made anew, never through a link, only a regular
    // file) and every further line as it is made; false, with the reason, when it cannot be
    // opened. The caller checks the path first (outputFileProblem).
    bool open(const std::filesystem::path& file, std::string& error);
    // Writes the run of frames not yet written and closes the file; false, with the reason,
    // when any write failed.
    bool finish(std::string& error);
    // open, then finish: the whole script at once.
    bool write(const std::filesystem::path& file, std::string& error);

private:
    // The store as it stands and the scene: made when the first scene is there.
    void makeHead();
    void flushFrames() const;
    void emit(std::string line) const;
    static void atExit();
    GameSession& session_;
    std::vector<std::string> head_;
    bool headMade_ = false;
    std::string scene_;
    mutable std::vector<std::string> lines_;
    // A run of frames with the same keys held, not yet written out.
    mutable std::vector<std::string> runKeys_;
    mutable uint64_t runFrames_ = 0;
    // The file written as the play goes, and the first write that failed.
    std::filesystem::path file_;
    int fd_ = -1;
    mutable std::string failed_;
};

// Adds `hold [KEY...] FRAMES` to the scenario scripts: runs the frames with exactly those keys
// held (as a keyboard holds them) and lets go of them after; and `pause open|resume|
// hide-controls`: what Escape or a gamepad's Start did to the scene's pause menu.
void registerRecorderCommands();

// A word as a scenario script reads it: quoted, with \" and \\ escaped, when it needs to be.
std::string scriptWord(const std::string& word);

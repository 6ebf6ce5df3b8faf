// `vilarejo run --headless`: scenes at a fixed frame time with a scenario script, and the
// summary printed at the end (frames run, money, script failures, errors logged, time per
// frame, and the money by source when it changed).
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

class GameSession;

struct RunOptions {
    bool headless = false;
    std::string scene;
    std::string script;
    std::optional<uint64_t> frames;
    float fps = 60;
    uint64_t seed = 1;
    std::string save;
    bool freshSave = false;
    // Puts every change of the money down to its source and lists them in the summary (the
    // tour does); off, nothing watches the code a frame runs.
    bool moneySummary = false;
    std::string data;
    // Mixes the sound as a device would play it and ends the summary with its levels (the
    // tour does); off, a headless run mixes nothing.
    bool soundSummary = false;
    // Windowed play is written down as a scenario script here (`--record`).
    std::string record;
    // Runs once the frames have run, with the session still open (the screenshot is drawn
    // here); false, with the reason written to the error stream, makes the run fail.
    std::function<bool(class GameSession&, std::ostream& err)> atEnd;
    // Plays the session in place of running `frames` (the windowed game's loop), after the
    // script if any; its result is the run's exit code.
    std::function<int(class GameSession&, std::ostream& err)> play;
};

// A run between its start and its summary, for a loop that plays it a frame at a time (the
// window's, or the browser's animation frames): the session open on its save, the first scene
// loaded and the script run.
class RunInProgress {
public:
    // Starts the run; nullptr, with the exit code in `status`, when it cannot start.
    static std::unique_ptr<RunInProgress> start(const RunOptions& options, std::ostream& out, std::ostream& err, int& status);
    ~RunInProgress();
    RunInProgress(const RunInProgress&) = delete;
    RunInProgress& operator=(const RunInProgress&) = delete;

    GameSession& session();
    // The first scene loaded (else the run has failed and nothing is to be played).
    bool loaded() const;
    // The scene loaded and the script, if any, held: the play can go on.
    bool playable() const;
    // Ends the run with the play's exit code: saves, prints the summary, closes the session.
    // Returns the run's exit code; once only (a run not finished is finished when destroyed).
    int finish(int played);

private:
    struct State;
    explicit RunInProgress(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

// Exit codes: 0 all well; 1 a script expectation failed or a scene was refused; 2 bad input
// (or a save that cannot be used); 3 the run's progress could not be saved.
int runHeadless(const RunOptions& options, std::ostream& out, std::ostream& err);
// The tour that plain `vilarejo` and `make run` play on a temporary save: a car bought in the
// showroom and one round of each job in the town, with the summary of where the money went.
int runTour(std::ostream& out, std::ostream& err);

// Scenario scripts: a player's session written as commands (click, type, slide, key, move,
// wait, frames, load, expect ...). A script is read whole and checked before it runs; a failed
// expectation names its line and what was seen, and the run goes on to report every failure.
#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

class GameSession;

struct ScriptCommand {
    int line = 0;
    std::string text;                // the line as written, for messages
    std::vector<std::string> words;  // the command and its arguments, quotes removed
};

class ScenarioScript {
public:
    // Reads a script; on failure `errors` holds `file:line: what` for every bad line.
    static std::optional<ScenarioScript> readFile(const std::filesystem::path& file, std::vector<std::string>& errors);
    static std::optional<ScenarioScript> readText(const std::string& text, const std::string& where, std::vector<std::string>& errors);

    const std::string& where() const { return where_; }
    const std::vector<ScriptCommand>& commands() const { return commands_; }

    // Runs every command against the session; returns the failures (`file:line: what`).
    std::vector<std::string> run(GameSession& session) const;
    // The same, calling `afterEach` after every command (tests look at each state a script reaches).
    std::vector<std::string> run(GameSession& session, const std::function<void(const ScriptCommand&)>& afterEach) const;

    // Other subsystems add commands: name, argument count range, and what it does.
    // The handler returns an empty string on success or the failure text. The check, when
    // given, looks at the arguments as the script is read (numbers, times, forms) and returns
    // what is wrong with them, so that a bad line is refused before any frame runs.
    using Handler = std::function<std::string(GameSession&, const std::vector<std::string>& args)>;
    using Check = std::function<std::string(const std::vector<std::string>& args)>;
    static void addCommand(const std::string& name, size_t minArgs, size_t maxArgs, Handler handler, Check check = {});

private:
    std::string where_;
    std::vector<ScriptCommand> commands_;
};

// A script's number: a finite float written in full ("1e30" is one; "1e40" and "nan" are not).
std::optional<float> scriptNumber(const std::string& text);
// A script's time in seconds: a number from 0 to MaxScriptSeconds, which keeps the frames it
// covers countable at any frame rate the runner takes; the problem, or an empty text.
inline constexpr double MaxScriptSeconds = 9.2e15;
std::string scriptSecondsProblem(const std::string& text);

// Splits a line into words; "double quoted" words may hold spaces and \" or \\ escapes.
// Returns nothing for an unterminated quote.
std::optional<std::vector<std::string>> splitScriptLine(const std::string& line);

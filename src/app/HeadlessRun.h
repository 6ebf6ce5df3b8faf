// `vilarejo run --headless`: scenes at a fixed frame time with a scenario script, and the
// summary printed at the end (frames run, money, script failures, errors logged).
#pragma once
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

struct RunOptions {
    bool headless = false;
    std::string scene;
    std::string script;
    std::optional<uint64_t> frames;
    float fps = 60;
    uint64_t seed = 1;
    std::string save;
    bool freshSave = false;
    std::string data;
};

// Exit codes: 0 all well; 1 a script expectation failed or a scene was refused; 2 bad input.
int runHeadless(const RunOptions& options, std::ostream& out, std::ostream& err);
// The demo that plain `vilarejo` and `make run` play on a temporary save.
int runDemo(std::ostream& out, std::ostream& err);

// The navigation tools of the command line: `bake SCENE` (writes each GPS's waypoint graph into
// its scene file), `route GRAPH FROM TO` and `nearest GRAPH X Y Z` (query a graph), and the
// scenario script commands that check the GPS's guidance.
#pragma once
#include <iosfwd>
#include <optional>
#include <string>

namespace CLI {
class App;
}

class NavigationCommands {
public:
    // Adds the three subcommands to the command line.
    explicit NavigationCommands(CLI::App& app);
    // After parsing: the exit status of the navigation command that was chosen, or nothing
    // when the command line chose another.
    std::optional<int> run(std::ostream& out, std::ostream& err) const;

private:
    CLI::App* bake_ = nullptr;
    CLI::App* route_ = nullptr;
    CLI::App* nearest_ = nullptr;
    std::string scene_;
    std::string graph_;
    int from_ = 0;
    int to_ = 0;
    float x_ = 0, y_ = 0, z_ = 0;
};

// Adds `expect-route GPS "N N N"|none`, `expect-drawn-route GPS "X Z X Z ..."|off` (the route
// line the player sees, each point within half a metre) and `expect-guidance GPS on|off` to
// scenario scripts.
void addNavigationScriptCommands();

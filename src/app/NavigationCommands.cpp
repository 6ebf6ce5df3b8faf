// The navigation subcommands and script commands.
#include "app/NavigationCommands.h"

#include "app/GameComponents.h"
#include "app/GameSession.h"
#include "app/ScenarioScript.h"
#include "navigation/GPS.h"
#include "navigation/RouteDrawer.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/editor/SceneFieldRewrite.h"
#include "platform/sceneio/SceneLoader.h"
#include "platform/store/ProgressStore.h"

#include <CLI/CLI.hpp>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <ostream>
#include <sstream>

namespace {

// Reads in binary mode so that the parser gets the file's bytes unchanged. The error goes to `err`
// here, so callers only pass the failure on.
std::optional<std::string> readText(const std::string& path, std::ostream& err) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        err << path << ": (file): cannot be opened\n";
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The first GPS of a scene file, or a file of GPS fields of its own ({"points": [...]}).
std::optional<RouteGraph> loadGraph(const std::string& path, std::ostream& err) {
    // Must come before the registry is asked for "GPS" below, since the result of that find is
    // dereferenced unchecked.
    registerAllComponents();
    const auto text = readText(path, err);
    if (!text) return std::nullopt;
    std::vector<std::string> errors;
    const auto fail = [&]() -> std::optional<RouteGraph> {
        for (const std::string& e : errors) err << e << "\n";
        return std::nullopt;
    };
    // Parsed once, as a scene or as a file of GPS fields.
    GPS fields;
    bool fieldsRead = false;
    // Three outcomes: `fieldsRead` set means the points lie in `fields`; a scene means it has to
    // be built to find its GPS; neither means `errors` tells why.
    const auto scene = SceneLoader::readSceneOrValues(*text, path, *ComponentRegistry::global().find("GPS"), fields, fieldsRead, errors);
    if (fieldsRead) return RouteGraph(fields.points);
    if (!scene) return fail();
    // An in-memory store keeps the player's save out of it. It is declared before the engine that
    // uses it, so it is destroyed after it.
    const auto store = ProgressStore::inMemory();
    Engine engine(*store);
    engine.beginBuilding();
    scene->build(engine);
    engine.finishBuilding();
    for (SceneObject* o : engine.allObjects())
        if (!o->isTemplate())
            if (const GPS* gps = o->getComponent<GPS>()) return RouteGraph(gps->points);
    err << path << ": (file): holds no GPS\n";
    return std::nullopt;
}

// Valid nodes run from 0 to size - 1: with 5 nodes the message says "numbered 0 to 4". An empty
// graph refuses every node, and the range is left out because it would read "0 to -1".
bool isNode(const RouteGraph& g, int node, const char* what, const std::string& path, std::ostream& err) {
    if (node >= 0 && node < g.size()) return true;
    err << what << " " << node << " is no node of " << path << " (it has " << g.size() << " nodes"
        << (g.size() ? ", numbered 0 to " + std::to_string(g.size() - 1) : std::string()) << ")\n";
    return false;
}

// Returns the exit code. Only a negative count is a failure; a scene with no GPS to bake reports 0
// graphs and succeeds.
int bake(const std::string& scene, std::ostream& out, std::ostream& err) {
    registerAllComponents();
    std::vector<std::string> errors;
    size_t waypoints = 0;
    const int baked = regenerateSceneField(
        scene, "GPS", "points",
        [&](Component& c, std::vector<std::string>& problems) {
            // The cast holds because the call above asks for "GPS" components; the name and this
            // type must change together.
            auto& gps = static_cast<GPS&>(c);
            // Returning false reports the problems through the caller's list, and this GPS adds
            // nothing to the waypoint total.
            if (!gps.LoadGPSData(&problems)) return false;
            waypoints += gps.points.size();
            return true;
        },
        errors);
    if (baked < 0) {
        for (const std::string& e : errors) err << e << "\n";
        err << scene << ": nothing was written\n";
        return 1;
    }
    out << scene << ": baked " << baked << " GPS graph" << (baked == 1 ? "" : "s") << " (" << waypoints << " waypoints)\n";
    return 0;
}

// Nodes separated by single spaces, such as "3 7 12", or "none" when empty. expect-route compares
// this text exactly, so a change of format breaks existing scripts.
std::string routeText(const std::vector<int>& route) {
    if (route.empty()) return "none";
    std::string s;
    for (const int n : route) s += (s.empty() ? "" : " ") + std::to_string(n);
    return s;
}

// The drawn route polyline as the player sees it: "X Z X Z ..." to a tenth of a metre, or "off"
// when it is not shown.
std::string drawnText(const GPS& gps) {
    // The drawer is looked for on the GPS's own object; one placed elsewhere reads as "off".
    const RouteDrawer* drawer = gps.object().getComponent<RouteDrawer>();
    const LineRenderer* line = drawer ? drawer->routeLine() : nullptr;
    if (!line || !line->enabled() || line->positions.empty()) return "off";
    std::string s;
    char buf[64];
    for (const Vec3& p : line->positions) {
        // Height is dropped: a point at x 12.34, z -5.06 is written "12.3 -5.1". The separator
        // depends on `s` being empty, so the first pair has none.
        std::snprintf(buf, sizeof buf, "%s%.1f %.1f", s.empty() ? "" : " ", double(p.x), double(p.z));
        s += buf;
    }
    return s;
}

// Whether the drawn route is the expected one: "off", or X Z pairs each within half a metre.
bool drawnMatches(const GPS& gps, const std::string& want) {
    const std::string seen = drawnText(gps);
    // "off" is settled as text first, because the loop below can only read numbers.
    if (want == "off" || seen == "off") return want == seen;
    // Compares number by number, so the tolerance is per coordinate and not a distance. Against a
    // drawn "12.3 -5.1", "12 -5" passes with differences of 0.3 and 0.1, while "13 -5" fails on
    // 0.7.
    std::istringstream a(seen), b(want);
    float x = 0, y = 0;
    while (a >> x) {
        if (!(b >> y) || std::abs(x - y) > 0.5f) return false;
    }
    // A number left over in `want` means that the drawn line is shorter than expected, which is a
    // mismatch too.
    return !(b >> y);
}

// Returns nullptr with `failure` telling a missing object from an object without a GPS; on success
// `failure` is left untouched.
GPS* gpsAt(GameSession& s, const std::string& path, std::string& failure) {
    SceneObject* o = s.engine().findByPath(path);
    GPS* gps = o ? o->getComponent<GPS>() : nullptr;
    if (!gps) failure = o ? path + " has no GPS" : "no object at " + path;
    return gps;
}

}  // namespace

// The options are bound to this object's members and parsing writes into them, so it must stay in
// place until the app has parsed. `graph_` serves both route and nearest.
NavigationCommands::NavigationCommands(CLI::App& app) {
    bake_ = app.add_subcommand("bake", "Write the waypoint graph of each GPS in a scene file into its baked points");
    bake_->add_option("scene", scene_, "Scene file")->required()->check(CLI::ExistingFile);

    route_ = app.add_subcommand("route", "Print the GPS route between two nodes of a waypoint graph, or \"no route\"");
    route_->add_option("graph", graph_, "A scene file (its first GPS) or a graph file {\"points\": [...]}")
        ->required()
        ->check(CLI::ExistingFile);
    route_->add_option("from", from_, "Start node")->required();
    route_->add_option("to", to_, "Destination node")->required();

    nearest_ = app.add_subcommand("nearest", "Print the node of a waypoint graph nearest to a position");
    nearest_->add_option("graph", graph_, "A scene file (its first GPS) or a graph file {\"points\": [...]}")
        ->required()
        ->check(CLI::ExistingFile);
    nearest_->add_option("x", x_, "Position")->required();
    nearest_->add_option("y", y_)->required();
    nearest_->add_option("z", z_)->required();
}

// A subcommand tests true once the command line has named it. Returns its exit code, or nothing
// when none of the three was given, so that the caller can try other commands.
std::optional<int> NavigationCommands::run(std::ostream& out, std::ostream& err) const {
    if (*bake_) return bake(scene_, out, err);
    if (*route_) {
        auto graph = loadGraph(graph_, err);
        if (!graph) return 1;
        // FROM is checked first, so when both nodes are bad only FROM is reported. Both must be
        // valid before the search below.
        if (!isNode(*graph, from_, "FROM", graph_, err) || !isNode(*graph, to_, "TO", graph_, err)) return 1;
        std::vector<int> route;
        // Finding no route is an answer and not an error: it is printed to `out` and the exit code
        // stays 0.
        out << (graph->findRoute(from_, to_, route) ? routeText(route) : "no route") << "\n";
        return 0;
    }
    if (*nearest_) {
        const auto graph = loadGraph(graph_, err);
        if (!graph) return 1;
        const int n = graph->nearest({x_, y_, z_});
        // Blank is the graph's mark for no node, so it must not be printed as a result.
        if (n == RouteGraph::Blank) {
            err << graph_ << ": the graph has no node near (" << x_ << ", " << y_ << ", " << z_ << ")\n";
            return 1;
        }
        out << n << "\n";
        return 0;
    }
    return std::nullopt;
}

// Each handler returns the failure text, or an empty string when the expectation holds. The first
// argument is the path of the object with the GPS, the second the expected value.
void addNavigationScriptCommands() {
    ScenarioScript::addCommand("expect-route", 2, 2, [](GameSession& s, const std::vector<std::string>& a) -> std::string {
        std::string failure;
        GPS* gps = gpsAt(s, a[0], failure);
        if (!gps) return failure;
        const std::string seen = routeText(gps->route());
        // An exact text match: "0 1 2" fails against "0 1 2 3", and an empty route is expected as
        // "none".
        if (seen != a[1]) return "the route of " + a[0] + " is \"" + seen + "\", expected \"" + a[1] + "\"";
        return {};
    });
    ScenarioScript::addCommand("expect-drawn-route", 2, 2, [](GameSession& s, const std::vector<std::string>& a) -> std::string {
        std::string failure;
        GPS* gps = gpsAt(s, a[0], failure);
        if (!gps) return failure;
        // Goes through the tolerant comparison, so the two texts in the message may differ
        // slightly even in coordinates that matched.
        if (!drawnMatches(*gps, a[1])) return "the drawn route of " + a[0] + " is \"" + drawnText(*gps) + "\", expected \"" + a[1] + "\"";
        return {};
    });
    ScenarioScript::addCommand(
        "expect-guidance", 2, 2,
        [](GameSession& s, const std::vector<std::string>& a) -> std::string {
            std::string failure;
            GPS* gps = gpsAt(s, a[0], failure);
            if (!gps) return failure;
            // Checked before `want` is worked out, since any other word would otherwise count as
            // "off". The last function passed to addCommand makes the same check from the
            // arguments alone, without a session.
            if (a[1] != "on" && a[1] != "off") return "write on or off";
            const bool want = a[1] == "on";
            if (gps->guidanceOn() != want)
                return "guidance of " + a[0] + " is " + (gps->guidanceOn() ? "on" : "off") + ", expected " + a[1];
            return {};
        },
        [](const std::vector<std::string>& a) -> std::string { return a[1] == "on" || a[1] == "off" ? "" : "write on or off"; });
}

// Route search and nearest-node lookup on town-like waypoint graphs of 1,000, 10,000 and
// 100,000 nodes: an open street grid (10 m blocks, about one street in ten missing) and the
// same grid cut by a river with a single bridge. Each search is timed for our graph, for the
// literal list-based search it must match, and for Boost Graph's astar_search with the same
// integer costs and heuristic; the nearest-node index is timed against the linear scan.
// A summary with the speed-ups follows the benchmark table.
#include "navigation/LiteralRouteSearch.h"
#include "navigation/RouteGraph.h"

#include <benchmark/benchmark.h>
#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/astar_search.hpp>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>

namespace {

constexpr float Block = 10;

struct Town {
    std::vector<Point> points;
    std::vector<std::pair<int, int>> trips;  // reachable start and destination pairs
};

// A w x h street grid; each street (both directions) is missing with probability 1/10. With
// a river, every street across the middle row is gone but one bridge near the west edge.
std::vector<Point> streetGrid(int n, bool river, std::mt19937& rng) {
    const int w = int(std::ceil(std::sqrt(double(n))));
    const int h = (n + w - 1) / w;
    std::vector<Point> g(size_t(w) * size_t(h));
    const int riverRow = h / 2, bridge = std::max(1, w / 8);
    std::uniform_int_distribution<int> tenth(0, 9);
    const auto link = [&](int a, int b) {
        g[size_t(a)].neighbours.push_back(b);
        g[size_t(b)].neighbours.push_back(a);
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int i = y * w + x;
            g[size_t(i)].position = {float(x) * Block, 0, float(y) * Block};
            if (x + 1 < w && tenth(rng) != 0) link(i, i + 1);
            const bool acrossRiver = river && y + 1 == riverRow;
            if (y + 1 < h && (acrossRiver ? x == bridge : tenth(rng) != 0)) link(i, i + w);
        }
    return g;
}

Town makeTown(int n, bool river) {
    std::mt19937 rng(unsigned(n) * 2 + (river ? 1 : 0));
    Town t;
    t.points = streetGrid(n, river, rng);
    RouteGraph graph(t.points);
    const int size = int(t.points.size());
    const int w = int(std::ceil(std::sqrt(double(n))));
    const int half = (size / w) / 2 * w;  // first node north of the river
    std::uniform_int_distribution<int> any(0, size - 1), south(0, half - 1), north(half, size - 1);
    std::vector<int> route;
    while (t.trips.size() < 64) {
        const int from = river ? south(rng) : any(rng), to = river ? north(rng) : any(rng);
        if (from != to && graph.findRoute(from, to, route)) t.trips.emplace_back(from, to);
    }
    return t;
}

const Town& town(int n, bool river) {
    static std::map<std::pair<int, bool>, std::unique_ptr<Town>> towns;
    auto& t = towns[{n, river}];
    if (!t) t = std::make_unique<Town>(makeTown(n, river));
    return *t;
}

// Microseconds per search (or lookup) of each implementation, for the summary.
std::map<std::string, double>& timings() {
    static std::map<std::string, double> t;
    return t;
}
std::string key(const char* what, int n, bool river) { return std::string(what) + (river ? "/river/" : "/grid/") + std::to_string(n); }

// Each iteration makes every trip of the town once, so that every implementation is timed on
// exactly the same searches whatever number of iterations the library picks for it.
template <class Search>
void timeSearches(benchmark::State& state, const char* what, int n, bool river, Search search) {
    const Town& t = town(n, river);
    uint64_t expanded = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        for (const auto& [from, to] : t.trips) expanded += search(from, to);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double searches = double(state.iterations()) * double(t.trips.size());
    const double perSearch = seconds * 1e6 / searches;
    timings()[key(what, n, river)] = perSearch;
    timings()[key((std::string(what) + "/expanded").c_str(), n, river)] = double(expanded) / searches;
    state.counters["us_per_search"] = perSearch;
    state.counters["expanded_per_search"] = double(expanded) / searches;
    state.counters["expanded_per_s"] = double(expanded) / seconds;
}

void Ours(benchmark::State& state, bool river) {
    const int n = int(state.range(0));
    RouteGraph graph(town(n, river).points);
    std::vector<int> route;
    timeSearches(state, "ours", n, river, [&](int from, int to) {
        graph.findRoute(from, to, route);
        benchmark::DoNotOptimize(route.data());
        return graph.lastExpanded();
    });
    for (const char* other : {"literal", "boost"}) {
        const auto it = timings().find(key(other, n, river));
        if (it != timings().end()) state.counters[std::string("x_faster_than_") + other] = it->second / timings()[key("ours", n, river)];
    }
}

void Literal(benchmark::State& state, bool river) {
    const int n = int(state.range(0));
    LiteralRouteSearch literal(town(n, river).points);
    timeSearches(state, "literal", n, river, [&](int from, int to) {
        benchmark::DoNotOptimize(literal.findRoute(from, to));
        return literal.expanded;
    });
}

// Boost Graph with the same integer hop costs and squared-distance heuristic. Its standard
// entry point initialises every vertex for each search; the search stops at the destination.
using BoostGraph =
    boost::adjacency_list<boost::vecS, boost::vecS, boost::directedS, boost::no_property, boost::property<boost::edge_weight_t, int64_t>>;
using Vertex = boost::graph_traits<BoostGraph>::vertex_descriptor;

struct Arrived {};
struct StopAtDestination : boost::default_astar_visitor {
    Vertex goal;
    uint64_t* examined;
    void examine_vertex(Vertex v, const BoostGraph&) const {
        ++*examined;
        if (v == goal) throw Arrived{};
    }
};
struct SquaredDistance : boost::astar_heuristic<BoostGraph, int64_t> {
    const std::vector<Point>* points;
    Vec3 goal;
    int64_t operator()(Vertex v) const { return RouteGraph::distance((*points)[v].position, goal); }
};

void Boost(benchmark::State& state, bool river) {
    const int n = int(state.range(0));
    const auto& points = town(n, river).points;
    BoostGraph g(points.size());
    for (size_t i = 0; i < points.size(); ++i)
        for (const int j : points[i].neighbours)
            boost::add_edge(Vertex(i), Vertex(j), int64_t(RouteGraph::distance(points[i].position, points[size_t(j)].position)), g);
    std::vector<Vertex> predecessor(points.size());
    std::vector<int64_t> distance(points.size()), cost(points.size());
    std::vector<boost::default_color_type> color(points.size());
    const auto index = boost::get(boost::vertex_index, g);
    timeSearches(state, "boost", n, river, [&](int from, int to) {
        uint64_t examined = 0;
        SquaredDistance h;
        h.points = &points;
        h.goal = points[size_t(to)].position;
        StopAtDestination visitor;
        visitor.goal = Vertex(to);
        visitor.examined = &examined;
        try {
            boost::astar_search(g, Vertex(from), h,
                                boost::visitor(visitor)
                                    .predecessor_map(boost::make_iterator_property_map(predecessor.begin(), index))
                                    .distance_map(boost::make_iterator_property_map(distance.begin(), index))
                                    .rank_map(boost::make_iterator_property_map(cost.begin(), index))
                                    .color_map(boost::make_iterator_property_map(color.begin(), index)));
        } catch (const Arrived&) {
        }
        benchmark::DoNotOptimize(predecessor.data());
        return examined;
    });
}

// The nearest node to positions spread over the town and a little beyond it.
template <class Lookup>
void timeLookups(benchmark::State& state, const char* what, Lookup lookup) {
    const int n = int(state.range(0));
    const auto& points = town(n, false).points;
    const float extent = points.back().position.x + 20;
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> coord(-20, extent);
    std::vector<Vec3> queries(1024);
    for (Vec3& q : queries) q = {coord(rng), 1.5f, coord(rng)};
    RouteGraph graph(points);
    size_t i = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) benchmark::DoNotOptimize(lookup(graph, queries[i++ % queries.size()]));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    timings()[key(what, n, false)] = seconds * 1e6 / double(state.iterations());
    state.counters["us_per_lookup"] = timings()[key(what, n, false)];
}

void NearestScan(benchmark::State& state) {
    timeLookups(state, "scan", [](const RouteGraph& g, const Vec3& p) { return g.nearestByScan(p); });
}
void NearestIndex(benchmark::State& state) {
    timeLookups(state, "index", [](const RouteGraph& g, const Vec3& p) { return g.nearest(p); });
}

void registerAll() {
    for (const bool river : {false, true}) {
        const std::string kind = river ? "RiverTown" : "OpenGrid";
        for (const int n : {1000, 10000, 100000}) {
            // The literal search scans its closed list for every neighbour: on the river town of
            // 100,000 nodes one search takes minutes, so it is left out there.
            if (!(river && n == 100000))
                benchmark::RegisterBenchmark((kind + "/Literal").c_str(), Literal, river)
                    ->Arg(n)
                    ->Unit(benchmark::kMicrosecond)
                    ->MinTime(0.5);
            benchmark::RegisterBenchmark((kind + "/Boost").c_str(), Boost, river)->Arg(n)->Unit(benchmark::kMicrosecond);
            benchmark::RegisterBenchmark((kind + "/Ours").c_str(), Ours, river)->Arg(n)->Unit(benchmark::kMicrosecond);
        }
    }
    benchmark::RegisterBenchmark("Nearest/Scan", NearestScan)->Arg(100000)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Nearest/Index", NearestIndex)->Arg(100000)->Unit(benchmark::kMicrosecond);
}

void printSummary() {
    const auto& t = timings();
    const auto ratio = [&](const std::string& a, const std::string& b) -> std::string {
        if (!t.count(a) || !t.count(b)) return "      -";
        char buf[32];
        std::snprintf(buf, sizeof buf, "%7.1fx", t.at(a) / t.at(b));
        return buf;
    };
    std::printf("\n%-10s %8s %12s %12s %12s %12s %12s %14s\n", "town", "nodes", "ours us", "literal us", "boost us", "vs literal",
                "vs boost", "ours M nodes/s");
    for (const bool river : {false, true})
        for (const int n : {1000, 10000, 100000}) {
            const auto get = [&](const char* w) { return t.count(key(w, n, river)) ? t.at(key(w, n, river)) : NAN; };
            std::printf("%-10s %8d %12.2f %12.2f %12.2f %12s %12s %14.1f\n", river ? "river" : "open grid", n, get("ours"), get("literal"),
                        get("boost"), ratio(key("literal", n, river), key("ours", n, river)).c_str(),
                        ratio(key("boost", n, river), key("ours", n, river)).c_str(), get("ours/expanded") / get("ours"));
        }
    std::printf("nearest node, 100000 nodes: index %.3f us, scan %.2f us, %s faster\n",
                t.count(key("index", 100000, false)) ? t.at(key("index", 100000, false)) : NAN,
                t.count(key("scan", 100000, false)) ? t.at(key("scan", 100000, false)) : NAN,
                ratio(key("scan", 100000, false), key("index", 100000, false)).c_str());
}

}  // namespace

int main(int argc, char** argv) {
    registerAll();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    printSummary();
    benchmark::Shutdown();
    return 0;
}

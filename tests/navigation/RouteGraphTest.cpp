// The route graph against the literal list-based search on thousands of random graphs, the
// cost rules on small graphs built to show them, the nearest-node index against the scan, and
// the soundness rules of stored graphs.
#include "navigation/RouteGraph.h"

#include "navigation/LiteralRouteSearch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <random>
#include <utility>

namespace {

Point node(Vec3 p, std::vector<int> to, int weight = 0) { return {0, std::move(to), p, weight}; }

std::string text(const std::vector<int>& route) {
    std::string s;
    for (int n : route) s += (s.empty() ? "" : " ") + std::to_string(n);
    return s;
}

// Scattered nodes with random one-way edges (duplicates and self-loops included), some nodes
// without out-edges, sub-unit to long hops, and weights that are zero, small, negative or huge.
std::vector<Point> scattered(std::mt19937& rng) {
    const int n = std::uniform_int_distribution<int>(1, 60)(rng);
    const float scale = std::array<float, 4>{0.3f, 4.0f, 60.0f, 2000.0f}[rng() % 4];
    std::uniform_real_distribution<float> coord(-scale, scale);
    const int weights = int(rng() % 4);
    std::vector<Point> g(static_cast<size_t>(n));
    for (Point& p : g) {
        p.position = {coord(rng), rng() % 3 ? 0.0f : coord(rng), coord(rng)};
        const int degree = std::uniform_int_distribution<int>(0, 4)(rng);
        for (int k = 0; k < degree; ++k) p.neighbours.push_back(int(rng() % unsigned(n)));
        p.weight = weights == 0   ? 0
                   : weights == 1 ? int(rng() % 50)
                   : weights == 2 ? std::uniform_int_distribution<int>(-5000, 5000)(rng)
                                  : std::uniform_int_distribution<int>(-1000000000, 1000000000)(rng);
    }
    return g;
}

// Integer street grids, where equal priorities are everywhere; each direction of a street
// may be missing, which leaves one-way streets and dead ends.
std::vector<Point> grid(std::mt19937& rng) {
    const int w = std::uniform_int_distribution<int>(1, 12)(rng), h = std::uniform_int_distribution<int>(1, 12)(rng);
    const float spacing = std::array<float, 3>{1.0f, 10.0f, 0.5f}[rng() % 3];
    const unsigned missing = rng() % 35;  // percent of street directions missing
    const bool weighted = rng() % 3 == 0;
    std::vector<Point> g(size_t(w * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Point& p = g[size_t(y * w + x)];
            p.position = {float(x) * spacing, 0, float(y) * spacing};
            p.weight = weighted ? int(rng() % 3) * 10 - 10 : 0;
            const int dirs[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
            for (const auto& d : dirs) {
                const int nx = x + d[0], ny = y + d[1];
                if (nx < 0 || ny < 0 || nx >= w || ny >= h || rng() % 100 < missing) continue;
                p.neighbours.push_back(ny * w + nx);
            }
            std::shuffle(p.neighbours.begin(), p.neighbours.end(), rng);
        }
    return g;
}

TEST(RouteGraphTest, TheFastSearchReturnsTheLiteralSearchsRouteOnThousandsOfRandomGraphs) {
    std::mt19937 rng(20261222);
    int routes = 0, none = 0;
    for (int graphIndex = 0; graphIndex < 3000; ++graphIndex) {
        const std::vector<Point> points = graphIndex % 2 ? grid(rng) : scattered(rng);
        RouteGraph fast(points);
        LiteralRouteSearch literal(points);
        const int n = int(points.size());
        // One graph serves many searches: what one search leaves must not leak into the next.
        for (int q = 0; q < 6; ++q) {
            const int from = int(rng() % unsigned(n)), to = q == 5 ? from : int(rng() % unsigned(n));
            SCOPED_TRACE("graph " + std::to_string(graphIndex) + ", route " + std::to_string(from) + " to " + std::to_string(to));
            const auto expected = literal.findRoute(from, to);
            std::vector<int> route{-7};
            const bool found = fast.findRoute(from, to, route);
            ASSERT_EQ(found, expected.has_value());
            if (found) {
                ASSERT_EQ(text(route), text(*expected));
                ++routes;
            } else {
                ASSERT_EQ(text(route), "-7") << "a failed search leaves the route as it was";
                ++none;
            }
            // The same nodes leave the open set in the same order, so as many of them.
            ASSERT_EQ(fast.lastExpanded(), literal.expanded);
        }
    }
    EXPECT_GT(routes, 5000);
    EXPECT_GT(none, 1000);
}

// A town-sized street grid cut by a river with one or two bridges: the search floods one bank
// before it finds a bridge, so its open set grows deep, costs improve on open nodes, and one
// graph serves search after search.
std::vector<Point> riverTown(std::mt19937& rng, float spacing, int maxWeight) {
    const int w = std::uniform_int_distribution<int>(30, 50)(rng), h = std::uniform_int_distribution<int>(30, 50)(rng);
    const int riverRow = h / 2, bridge = int(rng() % unsigned(w)), secondBridge = rng() % 2 ? int(rng() % unsigned(w)) : -1;
    std::vector<Point> g(size_t(w * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int i = y * w + x;
            g[size_t(i)].position = {float(x) * spacing, 0, float(y) * spacing};
            g[size_t(i)].weight = maxWeight ? std::uniform_int_distribution<int>(-maxWeight, maxWeight)(rng) : 0;
            // Each direction of a street is missing one time in ten, which leaves one-way streets.
            const auto street = [&](int a, int b) {
                if (rng() % 10) g[size_t(a)].neighbours.push_back(b);
                if (rng() % 10) g[size_t(b)].neighbours.push_back(a);
            };
            if (x + 1 < w) street(i, i + 1);
            if (y + 1 < h && (y + 1 != riverRow || x == bridge || x == secondBridge)) street(i, i + w);
        }
    // The largest weight there is makes sure that priorities do not fit 32 bits.
    if (maxWeight == INT32_MAX) g.back().weight = INT32_MAX;
    return g;
}

TEST(RouteGraphTest, TheFastSearchReturnsTheLiteralSearchsRouteOnTownSizedGraphs) {
    std::mt19937 rng(20261223);
    struct Kind {
        float spacing;
        int maxWeight;  // weights beyond what 32-bit priorities hold take the wide keys
    };
    for (const Kind kind : {Kind{10, 0}, Kind{1, 0}, Kind{10, 30}, Kind{10, INT32_MAX}}) {
        for (int graphIndex = 0; graphIndex < 2; ++graphIndex) {
            const std::vector<Point> points = riverTown(rng, kind.spacing, kind.maxWeight);
            RouteGraph fast(points);
            LiteralRouteSearch literal(points);
            const int n = int(points.size());
            for (int q = 0; q < 6; ++q) {
                const int from = int(rng() % unsigned(n / 2)), to = n / 2 + int(rng() % unsigned(n / 2));
                SCOPED_TRACE("spacing " + std::to_string(kind.spacing) + ", weights to " + std::to_string(kind.maxWeight) + ", route " +
                             std::to_string(from) + " to " + std::to_string(to));
                const auto expected = literal.findRoute(from, to);
                std::vector<int> route;
                ASSERT_EQ(fast.findRoute(from, to, route), expected.has_value());
                if (expected) {
                    ASSERT_EQ(text(route), text(*expected));
                }
                ASSERT_EQ(fast.lastExpanded(), literal.expanded);
            }
        }
    }
}

struct RouteCase {
    const char* behaviour;
    std::vector<Point> graph;
    int from, to;
    const char* route;  // "" for none
};

TEST(RouteGraphTest, CostRulesAndTieBreaks) {
    const RouteCase cases[] = {
        {"start and destination the same node: that one node", {node({0, 0, 0}, {1}), node({5, 0, 0}, {0})}, 0, 0, "0"},
        // 1 and 2 lie symmetrically on the way: the same priority, and 1 entered the open set first.
        {"of equal priorities the node that entered first",
         {node({0, 0, 0}, {1, 2}), node({5, 0, 3}, {3}), node({5, 0, -3}, {3}), node({10, 0, 0}, {})},
         0,
         3,
         "0 1 3"},
        {"the same with the neighbours listed the other way",
         {node({0, 0, 0}, {2, 1}), node({5, 0, 3}, {3}), node({5, 0, -3}, {3}), node({10, 0, 0}, {})},
         0,
         3,
         "0 2 3"},
        {"a one-way street may be taken", {node({0, 0, 0}, {1}), node({5, 0, 0}, {})}, 0, 1, "0 1"},
        {"a one-way street is not taken against its way", {node({0, 0, 0}, {1}), node({5, 0, 0}, {})}, 1, 0, ""},
        {"a heavy node is taken from the open set later",
         {node({0, 0, 0}, {1, 2}), node({5, 0, 3}, {3}, 1000000), node({5, 0, -3}, {3}), node({10, 0, 0}, {})},
         0,
         3,
         "0 2 3"},
        {"a negative weight hastens a node",
         {node({0, 0, 0}, {1, 2}), node({5, 0, 3}, {3}), node({5, 0, -3}, {3}, -1), node({10, 0, 0}, {})},
         0,
         3,
         "0 2 3"},
        // Straight across costs 1 (1.44 truncated); the two short hops cost 0 each (0.9225).
        {"hops shorter than a unit cost nothing",
         {node({0, 0, 0}, {1, 2}), node({1.2f, 0, 0}, {}), node({0.6f, 0, 0.75f}, {1})},
         0,
         1,
         "0 2 1"},
        {"no way out of the start", {node({0, 0, 0}, {}), node({5, 0, 0}, {0})}, 0, 1, ""},
        // Through 1 the priorities would pass 2^31 (3.2e9): kept whole, the heavy but short way
        // through 2 still comes first; wrapped to 32 bits they would turn negative and win.
        {"costs and priorities never wrap",
         {node({0, 0, 0}, {2, 1}), node({40000, 0, 0}, {3}), node({1, 0, 0}, {4}, 2000000000), node({1, 0, 1}, {4}), node({2, 0, 0}, {})},
         0,
         4,
         "0 2 4"},
    };
    for (const RouteCase& c : cases) {
        SCOPED_TRACE(c.behaviour);
        ASSERT_TRUE(RouteGraph::problemsOf(c.graph).empty());
        RouteGraph g(c.graph);
        std::vector<int> route;
        const bool found = g.findRoute(c.from, c.to, route);
        EXPECT_EQ(found ? text(route) : "", c.route);
        const auto literal = LiteralRouteSearch(c.graph).findRoute(c.from, c.to);
        EXPECT_EQ(literal ? text(*literal) : "", c.route) << "the literal search agrees";
    }
}

TEST(RouteGraphTest, AnUnreachableDestinationKeepsTheEarlierRoute) {
    RouteGraph g({node({0, 0, 0}, {1}), node({5, 0, 0}, {}), node({9, 0, 9}, {})});
    std::vector<int> route;
    ASSERT_TRUE(g.findRoute(0, 1, route));
    EXPECT_FALSE(g.findRoute(0, 2, route));
    EXPECT_EQ(text(route), "0 1");
    EXPECT_FALSE(g.findRoute(RouteGraph::Blank, 1, route)) << "no route starts at the blank node";
    EXPECT_EQ(text(route), "0 1");
}

TEST(RouteGraphTest, DistanceIsTheSquaredLengthTruncated) {
    const struct {
        Vec3 offset;
        int32_t cost;
    } cases[] = {{{0.9f, 0, 0}, 0},
                 {{1, 0, 1}, 2},
                 {{1.5f, 0, 0}, 2},
                 {{-3, 4, 0}, 25},
                 {{0, 0, 46340}, 2147395584}};  // 46340 squared in single precision
    for (const auto& c : cases)
        EXPECT_EQ(RouteGraph::distance({0, 0, 0}, c.offset), c.cost) << c.offset.x << " " << c.offset.y << " " << c.offset.z;
}

TEST(RouteGraphTest, TheNearestNodeIsTheScansAnswerTiesIncluded) {
    std::mt19937 rng(7);
    // A dense integer grid with duplicated nodes: queries at half units have four or more
    // equally near nodes, and the first in array order must win.
    std::vector<Point> points;
    for (int z = 0; z < 40; ++z)
        for (int x = 0; x < 40; ++x) points.push_back(node({float(x), 0, float(z)}, {}));
    for (int i = 0; i < 150; ++i) points.push_back(points[rng() % points.size()]);
    std::shuffle(points.begin(), points.end(), rng);
    const RouteGraph g(points);
    const LiteralRouteSearch literal(points);
    std::uniform_int_distribution<int> half(-10, 90);
    std::uniform_real_distribution<float> anywhere(-500, 500);
    for (int q = 0; q < 4000; ++q) {
        const Vec3 p = q % 2 ? Vec3{float(half(rng)) * 0.5f, float(half(rng) % 3) * 0.5f, float(half(rng)) * 0.5f}
                             : Vec3{anywhere(rng), anywhere(rng) * 0.01f, anywhere(rng)};
        ASSERT_EQ(g.nearest(p), literal.nearest(p)) << p.x << " " << p.y << " " << p.z;
    }
    for (int q = 0; q < 2000; ++q) {
        const std::vector<Point> small = scattered(rng);
        const RouteGraph sg(small);
        const LiteralRouteSearch sl(small);
        const Vec3 p = small[rng() % small.size()].position + Vec3(float(q % 3) * 0.25f);
        ASSERT_EQ(sg.nearest(p), sl.nearest(p));
        ASSERT_EQ(sg.nearestByScan(p), sl.nearest(p));
    }
    EXPECT_EQ(RouteGraph(std::vector<Point>{}).nearest({1, 2, 3}), RouteGraph::Blank) << "an empty graph gives the blank node";
}

TEST(RouteGraphTest, UnsoundGraphsAreNamedNodeByNode) {
    const auto problems = RouteGraph::problemsOf({node({0, 0, 0}, {1, 2}), node({1, 0, 0}, {-1})});
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0].field, "points[0].neighbours[1]");
    EXPECT_EQ(problems[0].what, "node 0 leads to 2, which is no node of this graph (it has 2, numbered 0 to 1)");
    EXPECT_EQ(problems[1].field, "points[1].neighbours[0]");
}

// The largest squared distance a cost holds is 2^31 - 1 (46,340 units apart). Every pair of
// nodes counts, since any node can be a destination; a wide box alone is no overflow.
TEST(RouteGraphTest, AGraphIsRefusedOnlyWhenSomePairOverflowsTheCosts) {
    const auto ring = [](int count, float radius) {
        std::vector<Point> g;
        for (int i = 0; i < count; ++i) {
            const double angle = 2 * 3.14159265358979 * i / count;
            g.push_back(node({float(radius * std::cos(angle)), 0, float(radius * std::sin(angle))}, {}));
        }
        return g;
    };
    const struct {
        const char* behaviour;
        std::vector<Point> graph;
        bool refused;
        std::optional<std::pair<int, int>> pair;  // the pair named, when only one overflows
    } cases[] = {
        {"46,340 apart along one axis fits", {node({0, 0, 0}, {}), node({46340, 0, 0}, {})}, false, std::nullopt},
        {"46,341 apart along one axis does not", {node({0, 0, 0}, {}), node({46341, 0, 0}, {})}, true, std::pair(0, 1)},
        {"a diagonal pair past 46,340 does not fit",
         {node({0, 0, 0}, {}), node({30000, 0, 0}, {}), node({0, 5, 35320}, {})},
         true,
         std::pair(1, 2)},
        {"four points round a 46,000 circle fit, though their box's diagonal is 65,054",
         {node({23000, 0, 0}, {}), node({-23000, 0, 0}, {}), node({0, 0, 23000}, {}), node({0, 0, -23000}, {})},
         false,
         std::nullopt},
        {"a ring of 2,000 waypoints 46,000 across fits", ring(2000, 23000), false, std::nullopt},
        {"a ring of 2,000 waypoints 46,400 across does not", ring(2000, 23200), true, std::nullopt},
        {"an L-shaped town 40,000 by 40,000 whose arms' ends are too far apart",
         {node({0, 0, 0}, {}), node({40000, 0, 0}, {}), node({0, 0, 40000}, {})},
         true,
         std::pair(1, 2)},
        {"an L-shaped town 32,000 by 32,000 fits",
         {node({0, 0, 0}, {}), node({32000, 0, 0}, {}), node({0, 0, 32000}, {})},
         false,
         std::nullopt},
        {"one node alone fits", {node({1e9f, 0, 0}, {})}, false, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.behaviour);
        const auto pair = RouteGraph::overflowingPair(c.graph);
        const auto problems = RouteGraph::problemsOf(c.graph);
        ASSERT_EQ(problems.size(), c.refused ? 1u : 0u);
        ASSERT_EQ(pair.has_value(), c.refused);
        if (!c.refused) continue;
        if (c.pair) {
            EXPECT_EQ(pair, c.pair);
        }
        EXPECT_EQ(RouteGraph::distance(c.graph[size_t(pair->first)].position, c.graph[size_t(pair->second)].position), INT32_MAX)
            << "the pair named overflows";
        EXPECT_EQ(problems[0].field, "points");
        const std::string named = "waypoints " + std::to_string(pair->first) + " and " + std::to_string(pair->second) + " are ";
        EXPECT_NE(problems[0].what.find(named), std::string::npos) << problems[0].what;
        EXPECT_NE(problems[0].what.find("46,340"), std::string::npos) << problems[0].what;
    }
}

}  // namespace

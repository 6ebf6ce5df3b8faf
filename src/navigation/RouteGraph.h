// The run-time waypoint graph: built once from the stored points, it finds the node nearest to
// a position (through a k-d tree) and searches routes (A* on a binary heap). Both return exactly
// what the plain list-based search and the linear nearest-node scan return, ties included.
#pragma once
#include "navigation/Point.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Math.h"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

// Route costs are 64-bit, so a sum along a long path never wraps; a single hop or estimate is
// a 32-bit value, which the graph's extent check guarantees.
using RouteCost = int64_t;

class RouteGraph {
public:
    // The node that the nearest-node lookup gives when no node qualifies (an empty graph): a
    // blank node at the origin with no out-edges, which no route starts or ends at.
    static constexpr int Blank = -1;

    RouteGraph() = default;
    // The points must be sound (see problemsOf); a neighbour outside the array is dropped.
    explicit RouteGraph(const std::vector<Point>& points);

    int size() const { return int(nodes_.size()); }
    // The position of a node; the origin for the blank node.
    Vec3 position(int i) const { return i >= 0 && i < size() ? nodes_[size_t(i)].position : Vec3(0); }

    // The cost of a hop and the search's estimate: the squared distance in single precision,
    // truncated toward zero to an integer (no square root).
    static int32_t distance(const Vec3& a, const Vec3& b);

    // The node nearest to p by squared distance in single precision; of equally near nodes the
    // first in array order. Blank when the graph is empty (or no distance is below the largest float).
    int nearest(const Vec3& p) const;
    // The same by a scan of every node (the reference the index is measured against).
    int nearestByScan(const Vec3& p) const;

    // Searches a route from start to destination. On success `route` becomes the path, start
    // first and destination last, and true comes back; otherwise `route` is left as it was.
    bool findRoute(int start, int destination, std::vector<int>& route);
    // Nodes taken from the open set and expanded by the last search.
    uint64_t lastExpanded() const { return expanded_; }

    // What makes stored points unsound: a neighbour outside the array, or two nodes so far
    // apart that their squared distance would not fit a 32-bit cost. Fields are named from the
    // array: "points[3].neighbours[1]".
    static std::vector<FieldProblem> problemsOf(const std::vector<Point>& points, const std::string& field = "points");
    // Two nodes (the smaller index first) whose squared distance reaches 2^31, if any: any node
    // can be a route's destination, so every pair counts, however far apart in the graph.
    static std::optional<std::pair<int, int>> overflowingPair(const std::vector<Point>& points);

private:
    // What a node is: read when the search first reaches it.
    struct Site {
        Vec3 position;
        int32_t weight = 0;
    };
    // What the current search knows of a node, in 16 bytes (four nodes to a cache line),
    // apart from what the node is, so that checking a neighbour costs as little as possible.
    struct Hot {
        // The order of entry into the open set, counted on across searches: a value below the
        // current search's first one means the node is not reached yet, so no search resets
        // every node first.
        uint32_t entry = 0;
        // The cost so far when every cost of the graph fits 32 bits (otherwise it is in
        // wideG_); Closed once the node is expanded.
        int32_t g = 0;
        int32_t parent = -1;
        int32_t firstEdge = 0;  // the node's edges run to the next node's first edge
    };
    struct Edge {
        int32_t target;
        int32_t cost;
    };
    // An open-set entry ordered by (priority, order of entry). When every priority the graph
    // can produce fits 32 bits, both go into one 64-bit key compared in one instruction;
    // otherwise they are compared as a pair.
    struct PackedEntry {
        uint64_t key;  // the node comes from the order of entry, through entryNode_
    };
    struct WideEntry {
        RouteCost f;
        uint32_t entry;
        int32_t node;
    };
    struct KdNode {
        float split = 0;
        int axis = -1;  // -1: a leaf over [lo, hi)
        int lo = 0, hi = 0;
        int left = -1, right = -1;
    };

    void buildIndex();
    int buildKd(int lo, int hi);
    uint32_t newSearch();
    template <class Entry>
    bool search(int start, int destination, std::vector<int>& route, std::vector<Entry>& buffer);

    std::vector<Site> nodes_;
    std::vector<Hot> hot_;  // n + 1: the last one only marks where the last node's edges end
    std::vector<Edge> edges_;
    std::vector<RouteCost> wideG_;
    std::vector<int32_t> entryNode_;  // the node that entered the open set n-th in this search
    bool packedKeys_ = false;
    std::vector<PackedEntry> openPacked_;
    std::vector<WideEntry> openWide_;
    uint32_t nextEntry_ = 1;
    uint64_t expanded_ = 0;

    std::vector<KdNode> kd_;
    std::vector<Vec3> kdPositions_;  // node positions in tree order
    std::vector<int> kdIndex_;       // node index of each tree slot
};

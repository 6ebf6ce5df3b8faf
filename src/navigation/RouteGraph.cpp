// The run-time waypoint graph: construction, the extent check, the nearest-node index and the
// route search.
#include "navigation/RouteGraph.h"

#include <algorithm>
#include <cfloat>
#include <string>

namespace {

// Squared distances are taken in single precision, summed left to right, so that every caller
// (and every test that compares with a plain scan) gets the same float for the same pair.
inline float squaredDistance(const Vec3& a, const Vec3& b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    const float dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz;
}

// 2^31: the first squared distance that a 32-bit cost cannot hold.
constexpr float CostLimit = 2147483648.0f;
constexpr int LeafSize = 8;
// Pruning slack of the k-d tree: a float squared distance may come out a few units in the last
// place below the exact one, so a subtree is skipped only when it is clearly farther than the
// best node so far; an equally near node with a smaller index is never missed.
constexpr double PruneSlack = 1e-6;
constexpr double PruneFloor = 1e-37;

}  // namespace

RouteGraph::RouteGraph(const std::vector<Point>& points) {
    const int n = int(points.size());
    positions_.reserve(size_t(n));
    weights_.reserve(size_t(n));
    edgeStart_.reserve(size_t(n) + 1);
    edgeStart_.push_back(0);
    for (const Point& p : points) {
        positions_.push_back(p.position);
        weights_.push_back(p.weight);
    }
    for (int i = 0; i < n; ++i) {
        for (const int j : points[size_t(i)].neighbours) {
            if (j < 0 || j >= n) continue;
            edgeTarget_.push_back(j);
            edgeCost_.push_back(distance(positions_[size_t(i)], positions_[size_t(j)]));
        }
        edgeStart_.push_back(int(edgeTarget_.size()));
    }
    state_.resize(size_t(n));
    open_.reserve(size_t(n) + 1);
    buildIndex();
}

Ponto RouteGraph::node(int i) const {
    if (i < 0 || i >= size()) return {};
    const size_t first = size_t(edgeStart_[size_t(i)]), last = size_t(edgeStart_[size_t(i) + 1]);
    return {positions_[size_t(i)], weights_[size_t(i)], std::span<const int>(edgeTarget_.data() + first, last - first)};
}

int32_t RouteGraph::distance(const Vec3& a, const Vec3& b) {
    const float d = squaredDistance(a, b);
    // Sound graphs never reach the limit; the guard keeps the conversion defined regardless.
    if (!(d < CostLimit)) return INT32_MAX;
    return int32_t(d);
}

// ---- the nearest node ----------------------------------------------------------------------

void RouteGraph::buildIndex() {
    kd_.clear();
    kdIndex_.resize(positions_.size());
    for (size_t i = 0; i < kdIndex_.size(); ++i) kdIndex_[i] = int(i);
    if (!positions_.empty()) buildKd(0, size());
    kdPositions_.resize(kdIndex_.size());
    for (size_t i = 0; i < kdIndex_.size(); ++i) kdPositions_[i] = positions_[size_t(kdIndex_[i])];
}

int RouteGraph::buildKd(int lo, int hi) {
    const int at = int(kd_.size());
    kd_.push_back({});
    kd_[size_t(at)].lo = lo;
    kd_[size_t(at)].hi = hi;
    if (hi - lo <= LeafSize) return at;
    Vec3 lower(FLT_MAX), upper(-FLT_MAX);
    for (int i = lo; i < hi; ++i) {
        lower = glm::min(lower, positions_[size_t(kdIndex_[size_t(i)])]);
        upper = glm::max(upper, positions_[size_t(kdIndex_[size_t(i)])]);
    }
    const Vec3 extent = upper - lower;
    const int axis = extent.x >= extent.y && extent.x >= extent.z ? 0 : extent.y >= extent.z ? 1 : 2;
    const int mid = lo + (hi - lo) / 2;
    std::nth_element(kdIndex_.begin() + lo, kdIndex_.begin() + mid, kdIndex_.begin() + hi, [&](int a, int b) {
        return positions_[size_t(a)][axis] < positions_[size_t(b)][axis];
    });
    const float split = positions_[size_t(kdIndex_[size_t(mid)])][axis];
    const int left = buildKd(lo, mid);
    const int right = buildKd(mid, hi);
    KdNode& k = kd_[size_t(at)];
    k.axis = axis;
    k.split = split;
    k.left = left;
    k.right = right;
    return at;
}

int RouteGraph::nearest(const Vec3& p) const {
    if (kd_.empty()) return Blank;
    float best = FLT_MAX;
    int bestIndex = Blank;
    struct Pending {
        int node;
        double bound;  // no node below it lies nearer than the square root of this
    };
    Pending stack[128];
    int top = 0;
    stack[top++] = {0, 0.0};
    while (top > 0) {
        const Pending item = stack[--top];
        if (item.bound * (1.0 - PruneSlack) > double(best) + PruneFloor) continue;
        const KdNode& k = kd_[size_t(item.node)];
        if (k.axis < 0) {
            for (int i = k.lo; i < k.hi; ++i) {
                const float d = squaredDistance(p, kdPositions_[size_t(i)]);
                const int index = kdIndex_[size_t(i)];
                // As a scan in array order: strictly nearer wins, and of equals the first.
                if (d < best || (d == best && bestIndex != Blank && index < bestIndex)) {
                    best = d;
                    bestIndex = index;
                }
            }
            continue;
        }
        const double diff = double(p[k.axis]) - double(k.split);
        const double farBound = std::max(item.bound, diff * diff);
        const bool belowSplit = diff < 0;
        stack[top++] = {belowSplit ? k.right : k.left, farBound};
        stack[top++] = {belowSplit ? k.left : k.right, item.bound};
    }
    return bestIndex;
}

int RouteGraph::nearestByScan(const Vec3& p) const {
    float best = FLT_MAX;
    int bestIndex = Blank;
    for (int i = 0; i < size(); ++i) {
        const float d = squaredDistance(p, positions_[size_t(i)]);
        if (d < best) {
            best = d;
            bestIndex = i;
        }
    }
    return bestIndex;
}

// ---- the route search ----------------------------------------------------------------------

namespace {
template <class E>
inline bool before(const E& a, const E& b) {
    return a.f < b.f || (a.f == b.f && a.entry < b.entry);
}
}  // namespace

void RouteGraph::pushOpen(const OpenEntry& e) {
    size_t i = open_.size();
    open_.push_back(e);
    while (i > 0) {
        const size_t parent = (i - 1) / 2;
        if (!before(e, open_[parent])) break;
        open_[i] = open_[parent];
        i = parent;
    }
    open_[i] = e;
}

RouteGraph::OpenEntry RouteGraph::popOpen() {
    const OpenEntry top = open_.front();
    const OpenEntry last = open_.back();
    open_.pop_back();
    const size_t n = open_.size();
    if (n == 0) return top;
    size_t i = 0;
    for (;;) {
        size_t child = 2 * i + 1;
        if (child >= n) break;
        if (child + 1 < n && before(open_[child + 1], open_[child])) ++child;
        if (!before(open_[child], last)) break;
        open_[i] = open_[child];
        i = child;
    }
    open_[i] = last;
    return top;
}

void RouteGraph::newSearch() {
    open_.clear();
    if (++stamp_ == 0) {
        // After four billion searches the stamps come round again: start them afresh once.
        for (NodeState& s : state_) s.stamp = 0;
        stamp_ = 1;
    }
}

bool RouteGraph::findRoute(int start, int destination, std::vector<int>& route) {
    expanded_ = 0;
    const int n = size();
    if (start < 0 || start >= n || destination < 0 || destination >= n) return false;
    newSearch();
    const Vec3 goal = positions_[size_t(destination)];
    // The open set is ordered by (priority, order of entry): of equal priorities the node that
    // entered first comes first, as in a list scanned from the front, and a node whose cost
    // improves keeps its place in that order.
    uint32_t entries = 0;
    NodeState& first = state_[size_t(start)];
    first = {0, -1, stamp_, entries++, false};
    pushOpen({RouteCost(distance(positions_[size_t(start)], goal)) + weights_[size_t(start)], first.entry, start});
    while (!open_.empty()) {
        const OpenEntry top = popOpen();
        NodeState& current = state_[size_t(top.node)];
        // An entry left behind when the node's cost improved: the node has been expanded since.
        if (current.closed) continue;
        ++expanded_;
        if (top.node == destination) {
            size_t length = 1;
            for (int at = destination; state_[size_t(at)].parent >= 0; at = state_[size_t(at)].parent) ++length;
            route.resize(length);
            int at = destination;
            for (size_t i = length; i-- > 0; at = state_[size_t(at)].parent) route[i] = at;
            return true;
        }
        current.closed = true;
        const int last = edgeStart_[size_t(top.node) + 1];
        for (int e = edgeStart_[size_t(top.node)]; e < last; ++e) {
            const int v = edgeTarget_[size_t(e)];
            NodeState& next = state_[size_t(v)];
            const RouteCost g = current.g + edgeCost_[size_t(e)];
            if (next.stamp != stamp_) {
                next = {g, top.node, stamp_, entries++, false};
            } else if (next.closed || g >= next.g) {
                continue;
            } else {
                next.g = g;
                next.parent = top.node;
            }
            const RouteCost f = g + distance(positions_[size_t(v)], goal) + weights_[size_t(v)];
            pushOpen({f, next.entry, v});
        }
    }
    return false;
}

// ---- soundness -----------------------------------------------------------------------------

std::vector<FieldProblem> RouteGraph::problemsOf(const std::vector<Point>& points, const std::string& field) {
    std::vector<FieldProblem> problems;
    const size_t n = points.size();
    for (size_t i = 0; i < n; ++i) {
        const auto& ns = points[i].neighbours;
        for (size_t j = 0; j < ns.size(); ++j)
            if (ns[j] < 0 || size_t(ns[j]) >= n)
                problems.push_back({field + "[" + std::to_string(i) + "].neighbours[" + std::to_string(j) + "]",
                                    "node " + std::to_string(i) + " leads to " + std::to_string(ns[j]) + ", which is no node of this graph (it has " +
                                        std::to_string(n) + (n ? ", numbered 0 to " + std::to_string(n - 1) : std::string()) + ")"});
    }
    if (n > 1) {
        Vec3 lower(FLT_MAX), upper(-FLT_MAX);
        for (const Point& p : points) {
            lower = glm::min(lower, p.position);
            upper = glm::max(upper, p.position);
        }
        // Float subtraction and squaring are monotonic, so no pair of nodes comes out farther
        // apart than the corners of the box around them all.
        const Vec3 e = upper - lower;
        const float corners = e.x * e.x + e.y * e.y + e.z * e.z;
        if (!(corners < CostLimit))
            problems.push_back({field, "the waypoints span " + std::to_string(e.x) + " x " + std::to_string(e.y) + " x " + std::to_string(e.z) +
                                           " units; squared distances across that box reach 2^31, beyond what a route cost holds. "
                                           "Keep the whole graph within a box whose diagonal is under 46,340 units"});
    }
    return problems;
}

// The run-time waypoint graph: construction, the extent check, the nearest-node index and the
// route search.
#include "navigation/RouteGraph.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>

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
    nodes_.resize(size_t(n));
    for (int i = 0; i < n; ++i) {
        nodes_[size_t(i)].position = points[size_t(i)].position;
        nodes_[size_t(i)].weight = points[size_t(i)].weight;
    }
    hot_.resize(size_t(n) + 1);
    for (int i = 0; i < n; ++i) {
        hot_[size_t(i)].firstEdge = int32_t(edges_.size());
        for (const int j : points[size_t(i)].neighbours)
            if (j >= 0 && j < n) edges_.push_back({j, distance(nodes_[size_t(i)].position, nodes_[size_t(j)].position)});
    }
    hot_[size_t(n)].firstEdge = int32_t(edges_.size());
    // One slot more than nodes: the search writes the next slot before it knows whether a
    // neighbour is new, and with every node entered that slot is the one past the last.
    entryNode_.resize(size_t(n) + 1);
    // The largest priority: a path's cost (at most every edge once), the largest estimate
    // (the box around the nodes) and the largest weight; the smallest is the least weight.
    double costs = 0, weightLow = 0, weightHigh = 0;
    for (const Edge& e : edges_) costs += e.cost;
    for (const Site& site : nodes_) {
        weightLow = std::min(weightLow, double(site.weight));
        weightHigh = std::max(weightHigh, double(site.weight));
    }
    Vec3 lower(FLT_MAX), upper(-FLT_MAX);
    for (const Site& site : nodes_) {
        lower = glm::min(lower, site.position);
        upper = glm::max(upper, site.position);
    }
    const Vec3 box = nodes_.empty() ? Vec3(0) : upper - lower;
    const double estimate = double(box.x) * box.x + double(box.y) * box.y + double(box.z) * box.z;
    packedKeys_ = costs + estimate + weightHigh < 2147483647.0 && weightLow >= -2147483647.0;
    if (packedKeys_) {
        openPacked_.resize(size_t(n) + 1);
    } else {
        openWide_.resize(size_t(n) + 1);
        wideG_.resize(size_t(n));
    }
    buildIndex();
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
    kdIndex_.resize(nodes_.size());
    for (size_t i = 0; i < kdIndex_.size(); ++i) kdIndex_[i] = int(i);
    if (!nodes_.empty()) buildKd(0, size());
    kdPositions_.resize(kdIndex_.size());
    for (size_t i = 0; i < kdIndex_.size(); ++i) kdPositions_[i] = nodes_[size_t(kdIndex_[i])].position;
}

int RouteGraph::buildKd(int lo, int hi) {
    const int at = int(kd_.size());
    kd_.push_back({});
    kd_[size_t(at)].lo = lo;
    kd_[size_t(at)].hi = hi;
    if (hi - lo <= LeafSize) return at;
    Vec3 lower(FLT_MAX), upper(-FLT_MAX);
    for (int i = lo; i < hi; ++i) {
        lower = glm::min(lower, nodes_[size_t(kdIndex_[size_t(i)])].position);
        upper = glm::max(upper, nodes_[size_t(kdIndex_[size_t(i)])].position);
    }
    const Vec3 extent = upper - lower;
    const int axis = extent.x >= extent.y && extent.x >= extent.z ? 0 : extent.y >= extent.z ? 1 : 2;
    const int mid = lo + (hi - lo) / 2;
    std::nth_element(kdIndex_.begin() + lo, kdIndex_.begin() + mid, kdIndex_.begin() + hi,
                     [&](int a, int b) { return nodes_[size_t(a)].position[axis] < nodes_[size_t(b)].position[axis]; });
    const float split = nodes_[size_t(kdIndex_[size_t(mid)])].position[axis];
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
        const float d = squaredDistance(p, nodes_[size_t(i)].position);
        if (d < best) {
            best = d;
            bestIndex = i;
        }
    }
    return bestIndex;
}

// ---- the route search ----------------------------------------------------------------------

namespace {

// The priority and the order of entry as one key: the priority, offset to be non-negative,
// in the high half, so that unsigned order is (priority, entry) order.
inline uint64_t packKey(RouteCost f, uint32_t entry) { return (uint64_t(f + 2147483648LL) << 32) | entry; }

inline bool before(const auto& a, const auto& b) {
    if constexpr (requires { a.key; })
        return a.key < b.key;
    else
        // Bitwise rather than short-circuit: the heap's comparisons are unpredictable, and
        // this lets them compile to flag arithmetic instead of branches.
        return (a.f < b.f) | ((a.f == b.f) & (a.entry < b.entry));
}

template <class E>
inline int32_t nodeOf(const E& e, const int32_t* entryNode) {
    if constexpr (requires { e.key; })
        return entryNode[uint32_t(e.key)];
    else
        return e.node;
}

template <class E>
inline E makeEntry(RouteCost f, uint32_t entry, int32_t node) {
    if constexpr (requires(E e) { e.key; })
        return E{packKey(f, entry)};
    else
        return E{f, entry, node};
}

// The open set: a binary heap over a buffer that keeps its capacity from search to search.
// With the lesser child found without a branch, two children a level measure faster than
// four or eight: wider levels save depth but cost more comparisons than they save.
template <class E>
class OpenHeap {
public:
    explicit OpenHeap(std::vector<E>& buffer) : buffer_(buffer) {
        if (buffer_.size() < 16) buffer_.resize(16);
        h_ = buffer_.data();
        capacity_ = buffer_.size();
    }
    bool empty() const { return n_ == 0; }
    const E& top() const { return h_[0]; }

    void push(const E& e) {
        if (n_ == capacity_) {
            buffer_.resize(capacity_ * 2);
            h_ = buffer_.data();
            capacity_ = buffer_.size();
        }
        siftUp(n_++, e);
    }

    E pop() {
        const E top = h_[0];
        const E last = h_[--n_];
        if (n_ > 0) siftUp(holeToLeaf(), last);
        return top;
    }

    // Takes the top and puts e in, in one pass: a push followed by a pop.
    E replaceTop(const E& e) {
        const E top = h_[0];
        siftDown(e);
        return top;
    }

private:
    // Written as a sum, not a choice, so that it compiles without a branch.
    size_t lesserChild(size_t i) const {
        const size_t left = 2 * i + 1;
        return left + size_t(before(h_[left + 1], h_[left]));
    }

    // Fills the hole at the top with e, moving lesser children up: for an entry that belongs
    // near the top, such as one just made by an expansion.
    void siftDown(const E& e) {
        size_t i = 0;
        const size_t n = n_;
        while (2 * i + 2 < n) {
            const size_t child = lesserChild(i);
            if (!before(h_[child], e)) break;
            h_[i] = h_[child];
            i = child;
        }
        if (2 * i + 2 == n && before(h_[n - 1], e)) {
            h_[i] = h_[n - 1];
            i = n - 1;
        }
        h_[i] = e;
    }

    // Moves the hole at the top down to a leaf along the lesser children, without comparing
    // with what will fill it: for the heap's last entry, which mostly belongs near the bottom.
    size_t holeToLeaf() {
        size_t i = 0;
        const size_t n = n_;
        while (2 * i + 2 < n) {
            const size_t child = lesserChild(i);
            h_[i] = h_[child];
            i = child;
        }
        if (2 * i + 2 == n) {
            h_[i] = h_[n - 1];
            i = n - 1;
        }
        return i;
    }

    void siftUp(size_t i, const E& e) {
        while (i > 0) {
            const size_t parent = (i - 1) / 2;
            if (!before(e, h_[parent])) break;
            h_[i] = h_[parent];
            i = parent;
        }
        h_[i] = e;
    }

    std::vector<E>& buffer_;
    E* h_;
    size_t capacity_ = 0;
    size_t n_ = 0;
};

}  // namespace

uint32_t RouteGraph::newSearch() {
    // A search numbers at most every node once. When the numbers would run past 32 bits (after
    // some four billion entries), every node is marked unreached once and counting starts afresh.
    if (nextEntry_ > UINT32_MAX - uint32_t(hot_.size())) {
        for (Hot& h : hot_) h.entry = 0;
        nextEntry_ = 1;
    }
    return nextEntry_;
}

bool RouteGraph::findRoute(int start, int destination, std::vector<int>& route) {
    expanded_ = 0;
    const int n = size();
    if (start < 0 || start >= n || destination < 0 || destination >= n) return false;
    return packedKeys_ ? search(start, destination, route, openPacked_) : search(start, destination, route, openWide_);
}

template <class Entry>
bool RouteGraph::search(int start, int destination, std::vector<int>& route, std::vector<Entry>& buffer) {
    // Packed keys mean every cost fits 32 bits, and so does the cost so far, kept in the node.
    constexpr bool narrow = requires(Entry e) { e.key; };
    // The cost so far of an expanded node: below every cost, so that no path improves on it.
    constexpr RouteCost Closed = narrow ? RouteCost(INT32_MIN) : RouteCost(INT64_MIN);
    constexpr RouteCost Unreached = INT64_MAX;
    OpenHeap<Entry> open(buffer);
    const uint32_t first = newSearch();
    Hot* const hot = hot_.data();
    const Site* const sites = nodes_.data();
    const Edge* const edges = edges_.data();
    RouteCost* const wideG = wideG_.data();
    int32_t* const entryNode = entryNode_.data();
    const auto costSoFar = [&](int node) -> RouteCost {
        if constexpr (narrow)
            return hot[node].g;
        else
            return wideG[node];
    };
    const auto setCostSoFar = [&](int node, RouteCost g) {
        if constexpr (narrow)
            hot[node].g = int32_t(g);
        else
            wideG[node] = g;
    };
    const Vec3 goal = sites[destination].position;
    // The open set is ordered by (priority, order of entry): of equal priorities the node that
    // entered first comes first, as in a list scanned from the front, and a node whose cost
    // improves keeps its place in that order.
    uint32_t entries = 0;
    entryNode[entries] = start;
    hot[start].entry = first + entries++;
    hot[start].parent = -1;
    setCostSoFar(start, 0);
    // The best entry made by the last expansion is held back from the heap: when it beats the
    // heap's top, as it mostly does while the search heads for the destination, it is taken
    // next without a push and a pop. The order taken is the same as through the heap.
    Entry held = makeEntry<Entry>(RouteCost(distance(sites[start].position, goal)) + sites[start].weight, 0, start);
    bool holding = true;
    uint64_t expanded = 0;
    bool found = false;
    while (holding || !open.empty()) {
        Entry top;
        if (holding && (open.empty() || before(held, open.top()))) {
            top = held;
        } else {
            top = holding ? open.replaceTop(held) : open.pop();
        }
        holding = false;
        const int32_t at = nodeOf(top, entryNode);
        const RouteCost base = costSoFar(at);
        // An entry left behind when the node's cost improved: the node has been expanded since.
        if (base == Closed) continue;
        ++expanded;
        if (at == destination) {
            found = true;
            break;
        }
        setCostSoFar(at, Closed);
        // The node most likely expanded next is the heap's new top: start fetching it now,
        // while this node's neighbours are handled.
        if (!open.empty()) __builtin_prefetch(&hot[nodeOf(open.top(), entryNode)]);
        const int endEdge = hot[at + 1].firstEdge;
        for (int e = hot[at].firstEdge; e < endEdge; ++e) {
            const Edge edge = edges[e];
            Hot& next = hot[edge.target];
            const RouteCost g = base + edge.cost;
            // One unpredictable branch per neighbour, not two: a node not reached yet counts
            // as costing more than any path, and taking its order of entry is done by selects.
            const bool reached = next.entry >= first;
            const RouteCost known = reached ? costSoFar(edge.target) : Unreached;
            if (g >= known) continue;
            entryNode[entries] = edge.target;
            next.entry = reached ? next.entry : first + entries;
            entries += reached ? 0 : 1;
            setCostSoFar(edge.target, g);
            next.parent = at;
            // A node whose cost just improved is a likely next expansion: fetch its edges.
            __builtin_prefetch(&edges[next.firstEdge]);
            const Site& site = sites[edge.target];
            const Entry made = makeEntry<Entry>(g + distance(site.position, goal) + site.weight, next.entry - first, edge.target);
            if (!holding) {
                held = made;
                holding = true;
            } else if (before(made, held)) {
                open.push(held);
                held = made;
            } else {
                open.push(made);
            }
        }
    }
    nextEntry_ = first + entries;
    expanded_ = expanded;
    if (!found) return false;
    size_t length = 1;
    for (int node = destination; hot[node].parent >= 0; node = hot[node].parent) ++length;
    route.resize(length);
    int node = destination;
    for (size_t i = length; i-- > 0; node = hot[node].parent) route[i] = node;
    return true;
}

// ---- soundness -----------------------------------------------------------------------------

namespace {

// The farthest a point of a box can lie from p, squared, in double precision.
double farthestInBox(const Vec3& p, const Vec3& lower, const Vec3& upper) {
    double sum = 0;
    for (int axis = 0; axis < 3; ++axis) {
        const double d = std::max(std::fabs(double(p[axis]) - lower[axis]), std::fabs(double(upper[axis]) - p[axis]));
        sum += d * d;
    }
    return sum;
}

// A tree of boxes over the points, for finding a pair too far apart without trying every pair.
struct BoxTree {
    struct Box {
        Vec3 lower, upper;
        int lo, hi;  // the points [lo, hi) of `order`
        int left = -1, right = -1;
    };
    std::vector<Box> boxes;
    std::vector<int> order;
    const std::vector<Point>& points;

    explicit BoxTree(const std::vector<Point>& p) : points(p) {
        order.resize(p.size());
        for (size_t i = 0; i < order.size(); ++i) order[i] = int(i);
        build(0, int(order.size()));
    }

    int build(int lo, int hi) {
        Vec3 lower(FLT_MAX), upper(-FLT_MAX);
        for (int i = lo; i < hi; ++i) {
            lower = glm::min(lower, points[size_t(order[size_t(i)])].position);
            upper = glm::max(upper, points[size_t(order[size_t(i)])].position);
        }
        const int at = int(boxes.size());
        boxes.push_back({lower, upper, lo, hi});
        if (hi - lo <= LeafSize) return at;
        const Vec3 extent = upper - lower;
        const int axis = extent.x >= extent.y && extent.x >= extent.z ? 0 : extent.y >= extent.z ? 1 : 2;
        const int mid = lo + (hi - lo) / 2;
        std::nth_element(order.begin() + lo, order.begin() + mid, order.begin() + hi,
                         [&](int a, int b) { return points[size_t(a)].position[axis] < points[size_t(b)].position[axis]; });
        const int left = build(lo, mid);
        const int right = build(mid, hi);
        boxes[size_t(at)].left = left;
        boxes[size_t(at)].right = right;
        return at;
    }

    // A point whose squared distance from point a (as the route costs compute it) does not fit
    // a cost, if there is one. Boxes that cannot hold such a point are skipped, with a margin
    // for the rounding of the single-precision distance.
    std::optional<int> tooFarFrom(int a) const {
        const Vec3& p = points[size_t(a)].position;
        std::vector<int> stack{0};
        while (!stack.empty()) {
            const Box& box = boxes[size_t(stack.back())];
            stack.pop_back();
            if (farthestInBox(p, box.lower, box.upper) * (1 + PruneSlack) < double(CostLimit)) continue;
            if (box.left < 0) {
                for (int i = box.lo; i < box.hi; ++i)
                    if (!(squaredDistance(p, points[size_t(order[size_t(i)])].position) < CostLimit)) return order[size_t(i)];
                continue;
            }
            stack.push_back(box.left);
            stack.push_back(box.right);
        }
        return std::nullopt;
    }
};

}  // namespace

std::optional<std::pair<int, int>> RouteGraph::overflowingPair(const std::vector<Point>& points) {
    if (points.size() < 2) return std::nullopt;
    Vec3 lower(FLT_MAX), upper(-FLT_MAX);
    for (const Point& p : points) {
        lower = glm::min(lower, p.position);
        upper = glm::max(upper, p.position);
    }
    // Float subtraction and squaring are monotonic, so no pair of nodes comes out farther apart
    // than the corners of the box around them all: a box that fits settles it at once.
    const Vec3 e = upper - lower;
    if (e.x * e.x + e.y * e.y + e.z * e.z < CostLimit) return std::nullopt;
    // A wide box may still hold no pair that far apart (a ring, an L-shaped town): look.
    const BoxTree tree(points);
    for (int a = 0; a < int(points.size()); ++a)
        if (const auto b = tree.tooFarFrom(a)) return std::pair(std::min(a, *b), std::max(a, *b));
    return std::nullopt;
}

std::vector<FieldProblem> RouteGraph::problemsOf(const std::vector<Point>& points, const std::string& field) {
    std::vector<FieldProblem> problems;
    const size_t n = points.size();
    for (size_t i = 0; i < n; ++i) {
        const auto& ns = points[i].neighbours;
        for (size_t j = 0; j < ns.size(); ++j)
            if (ns[j] < 0 || size_t(ns[j]) >= n)
                problems.push_back({field + "[" + std::to_string(i) + "].neighbours[" + std::to_string(j) + "]",
                                    "node " + std::to_string(i) + " leads to " + std::to_string(ns[j]) +
                                        ", which is no node of this graph (it has " + std::to_string(n) +
                                        (n ? ", numbered 0 to " + std::to_string(n - 1) : std::string()) + ")"});
    }
    if (const auto pair = overflowingPair(points)) {
        const auto [a, b] = *pair;
        const Vec3 d = points[size_t(a)].position - points[size_t(b)].position;
        char apart[64];
        std::snprintf(apart, sizeof apart, "%.1f", std::sqrt(double(d.x) * d.x + double(d.y) * d.y + double(d.z) * d.z));
        problems.push_back({field, "waypoints " + std::to_string(a) + " and " + std::to_string(b) + " are " + apart +
                                       " units apart; their squared distance reaches 2^31, beyond what a route cost holds. "
                                       "Keep every two waypoints under 46,340 units apart"});
    }
    return problems;
}

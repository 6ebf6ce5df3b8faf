// A node of the run-time waypoint graph, as the GPS builds it at start from a stored `Point`:
// where it lies, its penalty and its out-edges. The search's own per-node state (predecessor,
// cost so far, estimate) lives in the route graph's search, stamped per search.
#pragma once
#include "platform/core/Math.h"

#include <vector>

struct Ponto {
    Vec3 posicao{0, 0, 0};
    int peso = 0;
    // The nodes reachable in one step, as indices into the graph, in the stored order.
    std::vector<int> Destinos;
};

// The route search and nearest-node lookup written as plainly as they are described: nodes
// as objects, the open and closed sets as lists scanned from the front, every node reset
// before each search. The fast graph must return exactly what this returns.
#pragma once
#include "navigation/Point.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class LiteralRouteSearch {
public:
    explicit LiteralRouteSearch(const std::vector<Point>& points);

    // The path, start first; nothing when the open list runs empty.
    std::optional<std::vector<int>> findRoute(int start, int destination);
    // -1 for the blank node.
    int nearest(const Vec3& p) const;
    // Nodes taken from the open list by the last search.
    uint64_t expanded = 0;

private:
    struct Ponto {
        int index = 0;
        Ponto* origem = nullptr;
        std::vector<Ponto*> Destinos;
        Vec3 posicao{0, 0, 0};
        int peso = 0;
        // Sums are kept in 64 bits, as the game keeps them, so that no sum wraps.
        int64_t gCost = 0;
        int64_t hCost = 0;
        int64_t fCost() const { return gCost + hCost + peso; }
    };
    static int64_t CalcularDistancia(const Ponto& a, const Ponto& b);
    static Ponto* MenorFCost(const std::vector<Ponto*>& lista);
    static bool contains(const std::vector<Ponto*>& lista, const Ponto* p);

    std::vector<std::unique_ptr<Ponto>> pontos;
    std::vector<Ponto*> listaAberta;
    std::vector<Ponto*> listaFechada;
};

// The literal route search.
#include "navigation/LiteralRouteSearch.h"

#include <algorithm>
#include <cfloat>
#include <limits>

// Answers route and nearest-node queries by plain list scans over node objects built from the
// given points. A search resets the nodes, then moves them from the open list to the closed one in
// order of priority until it takes the destination. List order settles ties, so the order of
// insertion is part of the result.
LiteralRouteSearch::LiteralRouteSearch(const std::vector<Point>& points) {
    for (size_t i = 0; i < points.size(); ++i) {
        auto p = std::make_unique<Ponto>();
        p->index = int(i);
        p->posicao = points[i].position;
        p->peso = points[i].weight;
        pontos.push_back(std::move(p));
    }
    // Linking waits until all nodes exist, since a neighbour may come later in the array.
    // Neighbour numbers must be in range.
    for (size_t i = 0; i < points.size(); ++i)
        for (const int j : points[i].neighbours) pontos[i]->Destinos.push_back(pontos[size_t(j)].get());
}

// The squared length loses its fraction: 1.2 apart gives 1.44, so 1. It must stay below 2^31 to
// fit the conversion.
int64_t LiteralRouteSearch::CalcularDistancia(const Ponto& a, const Ponto& b) {
    const float x = a.posicao.x - b.posicao.x;
    const float y = a.posicao.y - b.posicao.y;
    const float z = a.posicao.z - b.posicao.z;
    const float d = x * x + y * y + z * z;
    return int32_t(d);
}

// The strict comparison keeps the earliest of equal priorities. The list must not be empty.
LiteralRouteSearch::Ponto* LiteralRouteSearch::MenorFCost(const std::vector<Ponto*>& lista) {
    Ponto* best = lista.front();
    for (Ponto* p : lista)
        if (p->fCost() < best->fCost()) best = p;
    return best;
}

bool LiteralRouteSearch::contains(const std::vector<Ponto*>& lista, const Ponto* p) {
    return std::find(lista.begin(), lista.end(), p) != lista.end();
}

std::optional<std::vector<int>> LiteralRouteSearch::findRoute(int start, int destination) {
    expanded = 0;
    Ponto* inicio = pontos[size_t(start)].get();
    Ponto* destino = pontos[size_t(destination)].get();
    listaAberta.clear();
    listaFechada.clear();
    listaAberta.push_back(inicio);
    // An old hCost does no harm, as it is set again before a node enters the open list.
    for (auto& p : pontos) {
        p->gCost = std::numeric_limits<int64_t>::max();
        p->origem = nullptr;
    }
    inicio->gCost = 0;
    inicio->hCost = CalcularDistancia(*inicio, *destino);
    while (!listaAberta.empty()) {
        Ponto* atual = MenorFCost(listaAberta);
        ++expanded;
        if (atual == destino) {
            std::vector<int> caminho{destino->index};
            for (Ponto* p = destino->origem; p; p = p->origem) caminho.push_back(p->index);
            std::reverse(caminho.begin(), caminho.end());
            return caminho;
        }
        listaAberta.erase(std::find(listaAberta.begin(), listaAberta.end(), atual));
        listaFechada.push_back(atual);
        for (Ponto* v : atual->Destinos) {
            // A closed node is never reopened, even if a cheaper way to it turns up.
            if (contains(listaFechada, v)) continue;
            // The weight is left out here: it changes when a node is taken, not the cost passed
            // on.
            const int64_t g = atual->gCost + CalcularDistancia(*atual, *v);
            if (g < v->gCost) {
                v->origem = atual;
                v->gCost = g;
                v->hCost = CalcularDistancia(*v, *destino);
                // An improved node keeps its place in the list, and with it its rank among equals.
                if (!contains(listaAberta, v)) listaAberta.push_back(v);
            }
        }
    }
    return std::nullopt;
}

int LiteralRouteSearch::nearest(const Vec3& p) const {
    float best = FLT_MAX;
    int result = -1;
    for (const auto& n : pontos) {
        const float x = p.x - n->posicao.x;
        const float y = p.y - n->posicao.y;
        const float z = p.z - n->posicao.z;
        const float d = x * x + y * y + z * z;
        if (d < best) {
            best = d;
            result = n->index;
        }
    }
    return result;
}

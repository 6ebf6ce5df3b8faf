// The holding tow menu.
#include "jobs/guinchar.h"

#include "platform/core/SceneObject.h"

#include <string>

void guinchar::onFrame() { player->placeAt(*cubos[size_t(destino)]); }

void guinchar::describe(ComponentType<guinchar>& type) {
    type.field("player", &guinchar::player);
    type.field("cubos", &guinchar::cubos).atLeast(Places);
    type.field("destino", &guinchar::destino).setOptional();
    for (int n = 0; n < Places; ++n) type.operation("destino" + std::to_string(n), [n](guinchar& g) { g.escolher(n); });
    // The frame hook indexes the places with the starting value before any choice.
    type.check([](const guinchar& g, std::vector<FieldProblem>& problems) {
        if (g.destino < 0 || size_t(g.destino) >= g.cubos.size())
            problems.push_back({"destino", "is " + std::to_string(g.destino) + "; it must be a place of cubos, from 0 to " +
                                               std::to_string(int(g.cubos.size()) - 1)});
    });
}

// The holding tow menu.
#include "jobs/guinchar.h"

#include "jobs/JobSteps.h"
#include "jobs/TowMenus.h"

#include <string>

void guinchar::onFrame() { jobs::placeAt(player, cubos[size_t(destino)]); }

void guinchar::describe(ComponentType<guinchar>& type) {
    jobs::describePlayerPlaces(type, &guinchar::escolher);
    // The frame hook indexes the places with the starting value before any choice.
    type.check([](const guinchar& g, std::vector<FieldProblem>& problems) {
        if (g.destino < 0 || size_t(g.destino) >= g.cubos.size())
            problems.push_back({"destino", "is " + std::to_string(g.destino) + "; it must be a place of cubos, from 0 to " +
                                               std::to_string(int(g.cubos.size()) - 1)});
    });
}

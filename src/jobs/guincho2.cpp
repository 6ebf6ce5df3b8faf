// The free tow menu with five places.
#include "jobs/guincho2.h"

#include "platform/core/SceneObject.h"

#include <string>

void guincho2::irpara(int n) {
    destino = n;
    player->placeAt(*cubos[size_t(n)]);
}

void guincho2::describe(ComponentType<guincho2>& type) {
    type.field("player", &guincho2::player);
    type.field("cubos", &guincho2::cubos).atLeast(Places);
    type.field("destino", &guincho2::destino).setOptional();
    for (int n = 0; n < Places; ++n) type.operation("destino" + std::to_string(n), [n](guincho2& g) { g.irpara(n); });
}

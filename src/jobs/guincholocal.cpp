// The tow menu with nine places.
#include "jobs/guincholocal.h"

#include "platform/core/SceneObject.h"
#include "state/DataGame.h"

#include <string>

void guincholocal::destino(int n) {
    const auto i = size_t(n);
    DataGame::Result -= float(valores[i]);
    object().placeAt(*cubosposicoes[i]);
}

void guincholocal::describe(ComponentType<guincholocal>& type) {
    type.field("cubosposicoes", &guincholocal::cubosposicoes).atLeast(Places);
    type.field("valores", &guincholocal::valores).atLeast(Places);
    for (int n = 0; n < Places; ++n) type.operation("destino" + std::to_string(n), [n](guincholocal& g) { g.destino(n); });
}

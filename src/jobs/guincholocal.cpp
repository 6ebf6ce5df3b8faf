// The tow menu with nine places.
#include "jobs/guincholocal.h"

#include "jobs/TowMenus.h"

// Looks up place n's object and fee in two parallel lists and hands both to the shared tow; n
// indexes them directly, so describe demands nine entries in each.
void guincholocal::destino(int n) {
    const auto i = size_t(n);
    jobs::tow(object(), cubosposicoes[i], float(valores[i]));
}

void guincholocal::describe(ComponentType<guincholocal>& type) {
    type.field("cubosposicoes", &guincholocal::cubosposicoes).atLeast(Places);
    type.field("valores", &guincholocal::valores).atLeast(Places);
    jobs::placeOperations(type, Places, &guincholocal::destino);
}

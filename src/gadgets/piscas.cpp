// One-frame flashes.
#include "gadgets/piscas.h"

// Lights the flare for one frame whenever the timer runs out: the flag set at the end of one frame
// is used up by the next.
void piscas::onFrame() {
    if (condicao) {
        pisca->brightness = intensidade;
        condicao = false;
    } else {
        pisca->brightness = 0;
    }
    cronometro += deltaTime();
    if (cronometro >= tempoparapiscar) {
        condicao = true;
        // Time past the limit is dropped, not carried over.
        cronometro = 0;
    }
}

void piscas::describe(ComponentType<piscas>& type) {
    type.field("pisca", &piscas::pisca);
    type.field("condicao", &piscas::condicao);
    type.field("cronometro", &piscas::cronometro);
    type.field("tempoparapiscar", &piscas::tempoparapiscar);
    type.field("intensidade", &piscas::intensidade);
}

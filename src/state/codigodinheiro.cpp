// The closing money-code panel.
#include "state/codigodinheiro.h"

#include "platform/core/SceneObject.h"
#include "state/DataGame.h"

namespace {
constexpr float CodeReward = 900000;
}

// What is typed into the field is a code: never recorded.
void codigodinheiro::onCreate() {
    if (texto) texto->secret = true;
}

void codigodinheiro::gerarcodigo() {
    // Exact, case-sensitive match; any number of times.
    if (texto->text == codigo) DataGame::Result += CodeReward;
    canvas->setActive(false);
}

void codigodinheiro::describe(ComponentType<codigodinheiro>& type) {
    type.field("codigo", &codigodinheiro::codigo);
    type.field("texto", &codigodinheiro::texto);
    type.field("canvas", &codigodinheiro::canvas);
    type.operation("gerarcodigo", &codigodinheiro::gerarcodigo);
    type.check([](const codigodinheiro& c, std::vector<FieldProblem>& problems) {
        // An empty code would pay out for an untouched field.
        if (c.codigo.empty()) problems.push_back({"codigo", "must not be empty"});
    });
}

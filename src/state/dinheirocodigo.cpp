// The self-bound money-code field.
#include "state/dinheirocodigo.h"

#include "platform/services/Settings.h"
#include "shell/GameSettings.h"
#include "state/DataGame.h"

namespace {
constexpr float CodeReward = 100000;
}

dinheirocodigo::dinheirocodigo() : cdg(Settings::global().getString(setting::MoneyCode)) {}

// What is typed into the field is a code: never recorded.
void dinheirocodigo::onCreate() {
    if (codigo) codigo->secret = true;
}

void dinheirocodigo::onStart() {
    gerar->addListener(*this, [this] { gerarcodigo(); });
}

void dinheirocodigo::gerarcodigo() {
    if (codigo->text == cdg) DataGame::Result += CodeReward;
    codigo->text.clear();
}

void dinheirocodigo::describe(ComponentType<dinheirocodigo>& type) {
    type.field("codigo", &dinheirocodigo::codigo);
    type.field("gerar", &dinheirocodigo::gerar);
    type.field("cdg", &dinheirocodigo::cdg).setOptional();
    type.operation("gerarcodigo", &dinheirocodigo::gerarcodigo);
    type.check([](const dinheirocodigo& c, std::vector<FieldProblem>& problems) {
        // An empty code would pay out for an untouched field; the value itself is never shown.
        if (c.cdg.empty()) problems.push_back({"cdg", "must not be empty"});
    });
}

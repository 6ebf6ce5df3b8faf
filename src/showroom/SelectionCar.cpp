// Showroom paging, buying and picking.
#include "showroom/SelectionCar.h"

#include "platform/core/NumberFormat.h"
#include "platform/core/SceneObject.h"
#include "platform/store/ProgressStore.h"
#include "state/DataGame.h"

#include <cmath>
#include <string>

namespace {

// Scenes give buy and start buttons to at least the first ten cars; every car on sale that has
// them gets them switched, and every car can be picked.
constexpr int LeastButtons = 10;

// The entry at i, or nothing when i is outside the array (an index carried over from a
// scene with more cars): that step is skipped rather than read outside the array.
SceneObject* at(const std::vector<ObjectRef>& v, int i) { return i >= 0 && size_t(i) < v.size() ? v[size_t(i)].get() : nullptr; }

void setActive(SceneObject* o, bool on) {
    if (o) o->setActive(on);
}

}  // namespace

void SelectionCar::onFrame() {
    const int S = DataGame::SelectionIndexCar;
    setActive(at(painelbotoes, S), true);
    for (int n = 1; n <= DataGame::CarCount; ++n) store().setFloat(DataGame::carKey(n), DataGame::CarroFloat[n - 1]);
    // An owned car on display says so instead of showing a price that would buy it again.
    const bool owned = S >= 0 && S < DataGame::CarCount && (DataGame::Carro[size_t(S)] || DataGame::CarroFloat[size_t(S)] == 1);
    if (owned && !TextoComprado.empty())
        ValorVeiculos->text = TextoComprado;
    else if (S >= 0 && size_t(S) < ValorCarros.size())
        ValorVeiculos->text = formatFloat(ValorCarros[size_t(S)]);
    for (int i = 0; i < int(Veiculos.size()); ++i)
        if (i != S) setActive(at(Veiculos, i), false);
    setActive(at(Veiculos, S), true);
    BotaoAnterior->setActive(S != 0);
    BotaoProximo->setActive(QuantidadeVeiculos != float(S));
    for (int n = 0; n < DataGame::CarCount; ++n)
        if (DataGame::CarroFloat[n] == 1) DataGame::Carro[n] = true;
    if (S >= 0 && S < DataGame::CarCount) {
        for (int i = 0; i < DataGame::CarCount; ++i)
            if (i != S) setActive(at(BotoesComprar, i), false);
        setActive(at(BotoesComprar, S), true);
    }
    // After the buy buttons, so an owned car on display shows its start button only. Every car
    // on sale, not only the first ten: a bought car without a start button could never be driven.
    for (int n = 0; n < DataGame::CarCount; ++n) {
        if (!DataGame::Carro[n]) continue;
        setActive(at(BotaoComeçar, n), true);
        setActive(at(BotoesComprar, n), false);
    }
}

void SelectionCar::Proximo() {
    DataGame::SelectionIndexCar += 1;
    const int S = DataGame::SelectionIndexCar;
    if (S > 0) setActive(at(painelbotoes, S - 1), false);
}

void SelectionCar::Anterior() {
    DataGame::SelectionIndexCar -= 1;
    setActive(at(painelbotoes, DataGame::SelectionIndexCar + 1), false);
}

void SelectionCar::ComprarVeiculo(int n) {
    if (n < 1 || n > DataGame::CarCount || size_t(n) > ValorCarros.size()) return;
    const float price = ValorCarros[size_t(n - 1)];
    // Money equal to the price is enough.
    if (DataGame::Result >= price) {
        DataGame::Result -= price;
        DataGame::CarroFloat[n - 1] = 1;
    } else {
        setActive(at(DinheiroInsuficiente, n - 1), true);
    }
}

void SelectionCar::PerguntarCompra(int n) {
    if (n < 1 || n > DataGame::CarCount || size_t(n) > ValorCarros.size()) return;
    if (DataGame::Result >= ValorCarros[size_t(n - 1)] && at(DesejaComrpar, n - 1)) {
        CancelarCompra();
        setActive(at(DesejaComrpar, n - 1), true);
    } else {
        // Nothing to confirm when the money does not cover the price (or no question is set up):
        // the purchase is tried as it stands.
        ComprarVeiculo(n);
    }
}

void SelectionCar::CancelarCompra() {
    for (const ObjectRef& question : DesejaComrpar) setActive(question.get(), false);
}

void SelectionCar::selecao(int i) { carroatual = i; }

void SelectionCar::describe(ComponentType<SelectionCar>& type) {
    type.field("BotaoProximo", &SelectionCar::BotaoProximo);
    type.field("BotaoAnterior", &SelectionCar::BotaoAnterior);
    type.field("Veiculos", &SelectionCar::Veiculos);
    type.field("BotoesComprar", &SelectionCar::BotoesComprar).atLeast(LeastButtons);
    type.field("DinheiroInsuficiente", &SelectionCar::DinheiroInsuficiente).atLeast(DataGame::CarCount);
    type.field("DesejaComrpar", &SelectionCar::DesejaComrpar);
    type.field("painelbotoes", &SelectionCar::painelbotoes);
    type.field("ValorCarros", &SelectionCar::ValorCarros).atLeast(DataGame::CarCount);
    type.field("BotaoComeçar", &SelectionCar::BotaoComeçar).atLeast(LeastButtons);
    type.field("QuantidadeVeiculos", &SelectionCar::QuantidadeVeiculos);
    type.field("ValorVeiculos", &SelectionCar::ValorVeiculos);
    type.field("TextoComprado", &SelectionCar::TextoComprado).setOptional();
    type.operation("Proximo", &SelectionCar::Proximo);
    type.operation("Anterior", &SelectionCar::Anterior);
    for (int n = 1; n <= DataGame::CarCount; ++n)
        type.operation("ComprarVeiculo" + std::to_string(n), [n](SelectionCar& c) { c.ComprarVeiculo(n); });
    for (int n = 1; n <= DataGame::CarCount; ++n)
        type.operation("PerguntarCompra" + std::to_string(n), [n](SelectionCar& c) { c.PerguntarCompra(n); });
    type.operation("CancelarCompra", &SelectionCar::CancelarCompra);
    for (int i = 0; i < DataGame::CarCount; ++i) type.operation("selecao" + std::to_string(i), [i](SelectionCar& c) { c.selecao(i); });
    type.check([](const SelectionCar& c, std::vector<FieldProblem>& problems) {
        // Paging stops where the index equals this number, so any other value would page past
        // every array. A showroom may show more than fifteen cars: only the first fifteen can be
        // bought, and the arrays below say how far paging may go.
        const float q = c.QuantidadeVeiculos;
        if (!(q >= 0) || q != std::floor(q) || q >= 16777216.0f) {
            problems.push_back({"QuantidadeVeiculos", "must be a whole number, 0 or more (the last index paging reaches)"});
            return;
        }
        const size_t needed = size_t(q) + 1;
        const auto need = [&](const char* name, size_t have) {
            if (have < needed)
                problems.push_back({name, "has " + std::to_string(have) + " entries; paging reaches index " + std::to_string(size_t(q)) +
                                              ", so at least " + std::to_string(needed) + " are needed"});
        };
        need("Veiculos", c.Veiculos.size());
        need("painelbotoes", c.painelbotoes.size());
        need("ValorCarros", c.ValorCarros.size());
    });
}

// Each car's own parts keys on the player's car's one record.
#include "workshop/PecasPorCarro.h"

#include "showroom/SelectionCar.h"
#include "state/DataGame.h"
#include "workshop/PartVariants.h"
#include "workshop/oficinasom.h"
#include "workshop/selecionarrodas.h"

void PecasPorCarro::onStart() { use(); }

void PecasPorCarro::onFrame() {
    if (SelectionCar::carroatual != used_) use();
}

void PecasPorCarro::use() {
    const int car = SelectionCar::carroatual;
    if (!pecas || car < 0 || size_t(car) >= nomes.size()) return;
    Pecascarro& record = *pecas;
    const std::string& name = nomes[size_t(car)];
    record.Nomecarro = name;
    record.keysom = "Som" + name;
    record.keyrodas = "Rodas" + name;
    // The shops show the indices in the game state: bring back this car's.
    DataGame::RodasIndex = workshop::restoredIndex(*this, record.keyrodas, selecionarrodas::LastSet);
    DataGame::IndexCaixas = workshop::restoredIndex(*this, record.keysom, oficinasom::LastSystem);
    used_ = car;
}

void PecasPorCarro::describe(ComponentType<PecasPorCarro>& type) {
    type.field("pecas", &PecasPorCarro::pecas);
    type.field("nomes", &PecasPorCarro::nomes);
}

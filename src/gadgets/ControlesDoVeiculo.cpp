// Showing the controls of the vehicle in use, after every frame hook has had its say.
#include "gadgets/ControlesDoVeiculo.h"

#include "platform/core/SceneObject.h"

// Finds the first listed vehicle in use and compares each panel's own active flag with that
// answer, writing only where they differ. Nothing is remembered between frames, so a panel
// switched elsewhere is put right on the next late frame. When two vehicles are in use, list order
// decides.
VehicleController* ControlesDoVeiculo::emUso() const {
    for (const Ref<VehicleController>& v : veiculos)
        if (VehicleController* vehicle = v.get(); vehicle && vehicle->inUse()) return vehicle;
    return nullptr;
}

void ControlesDoVeiculo::onStart() { onLateFrame(); }

void ControlesDoVeiculo::onLateFrame() {
    const VehicleController* now = emUso();
    for (size_t i = 0; i < paineis.size() && i < veiculos.size(); ++i)
        if (SceneObject* panel = paineis[i].get()) {
            // Matching by vehicle, not by index, lets one vehicle own several panels: with car,
            // car, bike listed and the car in use, panels 0 and 1 show and 2 hides. Testing `now`
            // first keeps an empty vehicle entry from matching when nothing is in use.
            const bool shown = now && veiculos[i].get() == now;
            if (panel->activeSelf() != shown) panel->setActive(shown);
        }
    if (SceneObject* walking = ape.get(); walking && walking->activeSelf() != !now) walking->setActive(!now);
}

void ControlesDoVeiculo::describe(ComponentType<ControlesDoVeiculo>& type) {
    type.field("veiculos", &ControlesDoVeiculo::veiculos);
    type.field("paineis", &ControlesDoVeiculo::paineis);
    type.field("ape", &ControlesDoVeiculo::ape).setOptional();
    type.check([](const ControlesDoVeiculo& c, std::vector<FieldProblem>& problems) {
        if (c.veiculos.size() != c.paineis.size())
            problems.push_back({"paineis", "needs one panel for each of the " + std::to_string(c.veiculos.size()) + " vehicles"});
    });
}

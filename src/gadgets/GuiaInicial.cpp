// The guide's steps, each done by what the player does, in any order the player does it.
#include "gadgets/GuiaInicial.h"

#include "platform/core/SceneObject.h"
#include "platform/input/Bindings.h"
#include "platform/input/KeyNames.h"
#include "platform/store/ProgressStore.h"
#include "platform/ui/RectLayout.h"

#include <algorithm>

namespace {

// Advances a step counter by watching the scene on each late frame, and rewrites the label when
// the step or the bindings change. The counter never goes back. The last step ends only through
// finish, called by a job button or the skip button, which records DoneKey so that a later start
// on that save hides the panel and adds no listeners.
std::string keys(const char* action) { return input::keyLabels(Bindings::global().get(action, InputDevice::Keyboard)); }

}  // namespace

std::string GuiaInicial::line(int step) {
    const std::string head = "Primeiros passos " + std::to_string(step + 1) + "/" + std::to_string(Steps) + "\n";
    switch (step) {
        case 0:
            return head + "Vire-se e ande até o carro\n" + keys("forward") + " anda, " + keys("left") + " e " + keys("right") + " viram";
        case 1:
            return head + "Na porta do motorista,\nentre no carro com " + keys("get_on_off");
        case 2:
            return head + "Abra o celular:\ntoque em Celular, embaixo";
        default:
            return head + "Escolha um trabalho no celular";
    }
}

void GuiaInicial::onStart() {
    if (store().getInt(DoneKey) != 0) {
        step_ = Steps;
        if (painel) painel->setActive(false);
        return;
    }
    for (const Ref<Button>& b : trabalhos)
        if (Button* button = b.get()) button->addListener(*this, [this] { finish(); });
    if (Button* skip = pular.get()) skip->addListener(*this, [this] { finish(); });
    // Runs one pass now, so the panel and its text are set without waiting for the first late
    // frame.
    onLateFrame();
}

void GuiaInicial::onLateFrame() {
    if (step_ >= Steps) return;
    const bool inVehicle = controles && controles->emUso();
    const RectLayout* phone = celular ? celular->getComponent<RectLayout>() : nullptr;
    // These tests run in order and fall through within one frame: a player already in a vehicle
    // with the phone unfolded goes from 0 to 3 at once. Without `entrar`, only getting in ends
    // step 0.
    if (step_ == 0 && (inVehicle || (entrar && entrar->activeInHierarchy()))) step_ = 1;
    if (step_ == 1 && inVehicle) step_ = 2;
    if (step_ == 2 && phone && phone->unfolded) step_ = 3;
    if (painel) painel->setActive(true);
    const unsigned revision = Bindings::global().revision();
    // shownStep_ starts at -1, which no step equals, so the first pass always writes the line.
    if (texto && (step_ != shownStep_ || revision != shownRevision_)) {
        texto->text = line(step_);
        shownStep_ = step_;
        shownRevision_ = revision;
    }
}

void GuiaInicial::finish() {
    // Several buttons lead here, so a press after the guide is done must change nothing.
    if (step_ >= Steps) return;
    step_ = Steps;
    store().setInt(DoneKey, 1);
    if (painel) painel->setActive(false);
}

void GuiaInicial::describe(ComponentType<GuiaInicial>& type) {
    type.field("painel", &GuiaInicial::painel);
    type.field("texto", &GuiaInicial::texto);
    type.field("entrar", &GuiaInicial::entrar).setOptional();
    type.field("controles", &GuiaInicial::controles).setOptional();
    type.field("celular", &GuiaInicial::celular).setOptional();
    type.field("trabalhos", &GuiaInicial::trabalhos).setOptional();
    type.field("pular", &GuiaInicial::pular).setOptional();
}

// The first-minute guide of a new save: one line at the top of the town's screen that walks the
// player to the car, into it, to the phone and to a first job, each step with the keys the
// player's bindings give; gone once a job is taken (or the guide is skipped), and never shown
// again for that save.
#pragma once
#include "gadgets/ControlesDoVeiculo.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextLabel.h"

#include <string>
#include <vector>

class GuiaInicial : public Component {
public:
    // Scene-configured.
    ObjectRef painel;                    // the guide, shown while it runs
    Ref<TextLabel> texto;                // its line
    ObjectRef entrar;                    // the car's get-in panel: shown once the walker reaches the door
    Ref<ControlesDoVeiculo> controles;   // which vehicle is in use
    ObjectRef celular;                   // the phone, a folding panel
    std::vector<Ref<Button>> trabalhos;  // the buttons that take a job
    Ref<Button> pular;                   // skips the guide

    // The store key that marks the guide done for the save.
    static constexpr const char* DoneKey = "GuiaConcluido";
    static constexpr int Steps = 4;

    // 0 to 3 while it runs; Steps once done.
    int passo() const { return step_; }
    // The line shown at a step, with the keys bound now.
    static std::string line(int step);

    static void describe(ComponentType<GuiaInicial>& type);

protected:
    void onStart() override;
    void onLateFrame() override;

private:
    void finish();
    int step_ = 0;
    // The step and the bindings' revision the line was last written for: the text is built
    // again only when either moves, not every frame.
    int shownStep_ = -1;
    unsigned shownRevision_ = 0;
};

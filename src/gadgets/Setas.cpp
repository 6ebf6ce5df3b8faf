// Indicator and hazard blinking.
#include "gadgets/Setas.h"

namespace {

// Frame times are floats: ten frames of 1/50 s fall a few nanoseconds short of 0.2 s. The
// phase is summed in double and compared with the engine's timer slack, so that a phase lasts
// the fewest frames whose times reach the delay, however long it is.
constexpr double PhaseSlack = 1e-6;
constexpr double PhaseSlackPerSecond = 2e-7;

void setBrightness(const std::vector<Ref<LensFlare>>& flares, float b) {
    for (const Ref<LensFlare>& f : flares)
        if (LensFlare* flare = f.get()) flare->brightness = b;
}

}  // namespace

void Setas::showState() {
    const auto light = [](const Ref<Button>& b, bool on) {
        if (Button* button = b.get()) button->lit = on;
    };
    light(botaoDireita, Effect && RightArroBlock && !LeftArroBlock);
    light(botaoEsquerda, Effect && LeftArroBlock && !RightArroBlock);
    light(botaoAlerta, Effect && RightArroBlock && LeftArroBlock);
}

void Setas::onFrame() {
    showState();
    if (!Effect) {
        setBrightness(RightArrow, 0);
        setBrightness(LeftArrow, 0);
        return;
    }
    const bool shown = Blinck;
    phaseSeconds_ += double(deltaTime());
    cdelay = float(phaseSeconds_);
    // The flip shows from the next frame; this one keeps the phase it began with.
    if (phaseSeconds_ + PhaseSlack + PhaseSlackPerSecond * phaseSeconds_ >= double(Delay)) {
        Blinck = !Blinck;
        resetPhase();
    }
    const float b = shown ? Brightness : 0.0f;
    if (RightArroBlock) setBrightness(RightArrow, b);
    if (LeftArroBlock) setBrightness(LeftArrow, b);
}

void Setas::sideButton(int& click, bool& block, bool& otherBlock, const std::vector<Ref<LensFlare>>& other) {
    const int before = click;
    click += 1;
    if (click > 1) click = 0;
    if (before == 0 && click == 1) {
        // The blink phase carries on: the first phase is whichever was current.
        otherBlock = false;
        setBrightness(other, 0);
        resetPhase();
        Effect = true;
        block = true;
    } else if (click == 0) {
        // Clearing Effect stops all blinking, the other side's and the hazards' included.
        Effect = false;
        block = false;
    }
}

void Setas::RightArrowButton() {
    sideButton(RightClick, RightArroBlock, LeftArroBlock, LeftArrow);
    showState();
}

void Setas::LeftArrowButton() {
    sideButton(LeftClick, LeftArroBlock, RightArroBlock, RightArrow);
    showState();
}

void Setas::AlertBlickButton() {
    AlertButtonClick += 1;
    if (AlertButtonClick > 1) AlertButtonClick = 0;
    const bool on = AlertButtonClick == 0;
    Effect = on;
    RightArroBlock = on;
    LeftArroBlock = on;
    showState();
}

void Setas::describe(ComponentType<Setas>& type) {
    type.field("RightArrow", &Setas::RightArrow);
    type.field("LeftArrow", &Setas::LeftArrow);
    type.field("Brightness", &Setas::Brightness);
    type.field("RightClick", &Setas::RightClick);
    type.field("LeftClick", &Setas::LeftClick);
    type.field("Delay", &Setas::Delay);
    type.field("botaoDireita", &Setas::botaoDireita).setOptional();
    type.field("botaoEsquerda", &Setas::botaoEsquerda).setOptional();
    type.field("botaoAlerta", &Setas::botaoAlerta).setOptional();
    type.operation("RightArrowButton", &Setas::RightArrowButton);
    type.operation("LeftArrowButton", &Setas::LeftArrowButton);
    type.operation("AlertBlickButton", &Setas::AlertBlickButton);
}

// Turn indicators and hazard lights: two groups of lens flares that blink together at a set
// rate, switched by the right, left and hazard buttons, each with its own press counter; the
// buttons show which is on.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/render/LensFlare.h"
#include "platform/ui/Button.h"

#include <vector>

class Setas : public Component {
public:
    // Scene-configured.
    std::vector<Ref<LensFlare>> RightArrow;
    std::vector<Ref<LensFlare>> LeftArrow;
    float Brightness = 0;
    // Press counters; 1 means that side is on. Their start values come from the scene.
    int RightClick = 0;
    int LeftClick = 0;
    // Seconds of one blink phase; a full on-and-off cycle lasts twice as long.
    float Delay = 0;

    // A press that brings it to 0 switches the hazard lights on, one that brings it to 1
    // switches all blinking off; 0 when the component is made.
    int AlertButtonClick = 0;

    // Optional: the three buttons, drawn lit while what they switch blinks (the hazard's while
    // both sides do, a side's while it blinks alone).
    Ref<Button> botaoDireita, botaoEsquerda, botaoAlerta;

    void RightArrowButton();
    void LeftArrowButton();
    void AlertBlickButton();

    bool rightBlocked() const { return RightArroBlock; }
    bool leftBlocked() const { return LeftArroBlock; }
    bool blinking() const { return Effect; }
    bool litPhase() const { return Blinck; }
    float phaseTime() const { return cdelay; }

    static void describe(ComponentType<Setas>& type);

protected:
    void onFrame() override;

private:
    void showState();
    // One side's button: its counter, its block flag and its flares, against the other side's.
    void sideButton(int& click, bool& block, bool& otherBlock, const std::vector<Ref<LensFlare>>& other);

    bool RightArroBlock = false;
    bool LeftArroBlock = false;
    bool Effect = false;
    bool Blinck = false;
    float cdelay = 0;
    // cdelay's exact sum (see the source).
    double phaseSeconds_ = 0;
    void resetPhase() {
        cdelay = 0;
        phaseSeconds_ = 0;
    }
};

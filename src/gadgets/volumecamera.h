// The stereo's controls on the dashboard: its volume slider sets how loud the car's sound
// system plays, under the master volume of the pause menu, and its switch turns it on and off.
// Both are the player's for the whole run: every scene with them starts where they were left.
#pragma once
#include "platform/audio/SoundSource.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"

class volumecamera : public Component {
public:
    // Scene-configured.
    Ref<Slider> slidervolumec1;
    Ref<SoundSource> som;  // the sound system it controls; without one the slider does nothing
    Ref<Button> botao;     // the on/off switch, lit while the stereo plays

    // The stereo's level (0 to 1) and whether it is on, kept across scenes.
    inline static float nivel = 0.5f;
    inline static bool ligado = false;

    // Turns the stereo on or off.
    void LigarDesligar();

    static void describe(ComponentType<volumecamera>& type);

protected:
    void onStart() override;
    void onFrame() override;

private:
    void apply();
};

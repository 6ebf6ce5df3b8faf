// A door that also sets a sound's volume: one value while closed, another while open (the
// music grows louder with the door open). The volume jumps at the press; only the door eases.
#pragma once
#include "gadgets/SwingingPart.h"
#include "platform/audio/SoundSource.h"

class botaotest : public SwingingPart {
public:
    // Scene-configured.
    Ref<SoundSource> som;
    float volumeFechado = 0;
    float volumeAberto = 0;

    static void describe(ComponentType<botaotest>& type);

protected:
    void onFrame() override;
};

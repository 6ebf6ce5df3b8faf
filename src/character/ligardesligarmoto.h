// The motorbike's engine button: a start sound, the running-engine sounds half a second
// later, and the flag that lets the rider's input drive the motorbike.
#pragma once
#include "platform/audio/SoundSource.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/vehicle/VehicleController.h"

class ligardesligarmoto : public Component {
public:
    // Scene-configured.
    ObjectRef audio1, audio2, audio3;
    Ref<SoundSource> ligarmotoaudio;
    Ref<VehicleController> moto;
    // The engine is running; then changed by this component alone.
    bool condicao = false;

    void LDmoto();

    // From the start sound to the running-engine sounds, in seconds.
    static constexpr double StartingTime = 0.5;

    static void describe(ComponentType<ligardesligarmoto>& type);

private:
    Sequence Tempo();
};

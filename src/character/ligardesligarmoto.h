// The motorbike's engine button: a start sound, the running-engine sounds half a second
// later, and the flag that lets the rider's input drive the motorbike. The button says what a
// press does: "Ligar" while the engine is off, "Desligar" (lit) while it runs.
#pragma once
#include "platform/audio/SoundSource.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/ui/Button.h"
#include "platform/vehicle/VehicleController.h"

class ligardesligarmoto : public Component {
public:
    // Scene-configured.
    ObjectRef audio1, audio2, audio3;
    Ref<SoundSource> ligarmotoaudio;
    Ref<VehicleController> moto;
    // The engine is running; then changed by this component alone.
    bool condicao = false;
    // Optional: the engine button, whose label and light follow the engine.
    Ref<Button> botao;

    void LDmoto();

    // From the start sound to the running-engine sounds, in seconds.
    static constexpr double StartingTime = 0.5;
    static constexpr const char* StartLabel = "Ligar";
    static constexpr const char* StopLabel = "Desligar";

    static void describe(ComponentType<ligardesligarmoto>& type);

protected:
    void onStart() override;

private:
    Sequence Tempo();
    void showState();
};

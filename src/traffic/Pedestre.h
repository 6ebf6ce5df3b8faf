// A person of the town walking a round of points on the pavements, at a walking pace, facing
// the way it goes. Where a stretch crosses a road at a signal, it waits at the kerb for its green
// (the cars' red) and sets off only in the first `janela` seconds of it, crossing at a brisker
// pace so it is over before the cars' green; a traffic car's sensors see its body and stop.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "traffic/TrafficLight.h"

#include <vector>

class Pedestre : public Component {
public:
    // Scene-configured.
    std::vector<Vec3> pontos;               // the round, in the world, walked in order and again
    std::vector<int> travessias;            // the stretches (from point i to i + 1) that cross a road
    std::vector<Ref<TrafficLight>> sinais;  // for each crossing, the signal of the cars it crosses
    int inicio = 0;                         // the point it sets off from
    float velocidade = 1.3f;                // m/s on the pavement
    float velocidadeTravessia = 2.0f;       // m/s on a crossing
    float janela = 2.0f;                    // seconds into the cars' red it may still set off

    // Where it is in the round: heading for point `alvo`; waiting at a kerb.
    int alvo() const { return target_; }
    bool esperando() const { return waiting_; }
    bool atravessando() const { return crossing_ >= 0 && !waiting_; }
    int travessiasFeitas() const { return crossed_; }

    static void describe(ComponentType<Pedestre>& type);

protected:
    void onStart() override;
    void onFrame() override;

private:
    // The crossing of the stretch from point i (an index into travessias), or -1.
    int crossingFrom(int i) const;
    void watchLights(float dt);

    int target_ = 0;
    int crossing_ = -1;  // the crossing being waited at or walked, or -1
    bool waiting_ = false;
    int crossed_ = 0;
    // Per signal: red as last seen, and for how long (unknown until it is seen to turn red).
    std::vector<bool> wasRed_;
    std::vector<float> redFor_;
};

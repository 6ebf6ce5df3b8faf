// A car's own sounds: the engine, whose pitch and loudness follow the revs through the gears,
// the tyres squealing while the car slides, a crash on a hard impact, and the horn.
#pragma once
#include "platform/audio/SoundSource.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Math.h"

class VehicleController;

class SomDoCarro : public Component {
public:
    // Scene-configured; each sound may be left out.
    Ref<SoundSource> motor;   // the running engine, a loop recorded at `rotacaoDoSom`
    Ref<SoundSource> pneus;   // the tyres sliding, a loop
    Ref<SoundSource> batida;  // an impact
    Ref<SoundSource> buzina;  // the horn
    int marchas = 5;
    float velocidadeMaxima = 0;  // km/h at the top of the last gear; 0 takes the vehicle's top speed
    float rotacaoMarchaLenta = 850;
    float rotacaoMaxima = 6000;
    float rotacaoDoSom = 1200;  // the revs the engine loop was recorded at (its pitch 1)
    float volumeMotor = 0.8f;
    // The engine is started and stopped with a key of its own (the motorbike's engine button
    // plays and stops `motor`): this only tunes it to the revs while it plays.
    bool chave = false;

    // Outputs: the revs per minute and the gear (1 to `marchas`) of the last frame.
    float rotacao = 0;
    int marcha = 1;
    int buzinadas = 0;  // times the horn has sounded

    void Buzinar();

    // The revs in `gear` at `kmh` with `throttle` (0 to 1) on a car of `top` km/h: the engine's
    // speed is the road speed times the gear's ratio, never below idle; in first the clutch
    // slips, so the throttle revs a car at rest.
    float revsInGear(float kmh, int gear, float throttle, float top) const;
    // The speed in km/h at which `gear` reaches the top revs.
    float gearTop(int gear, float top) const;

    static void describe(ComponentType<SomDoCarro>& type);

protected:
    void onStart() override;
    void onFrame() override;
    void onPhysicsStep() override;
    void onContact(Collider& other, const std::string& tag) override;
    void onDisable() override;

private:
    float topSpeed() const;
    float throttleHeld() const;
    bool running() const;
    void engineSound(float kmh, float dt);
    void squeal(const Vec3& velocity, float dt);

    VehicleController* vehicle_ = nullptr;
    Vec3 lastPosition_{0};
    Vec3 velocity_{0};      // of the frame, in m/s
    Vec3 stepVelocity_{0};  // the body's before the last physics step, for impacts
    float lastKmh_ = 0;
    float load_ = 0;
    float slide_ = 0;
    double lastCrash_ = -1e9;
    bool started_ = false;
};

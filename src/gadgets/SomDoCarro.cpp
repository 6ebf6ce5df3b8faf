// The engine through its gears, the tyres, impacts and the horn.
#include "gadgets/SomDoCarro.h"

#include "platform/core/Input.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float KmhPerMs = 3.6f;
constexpr float DefaultTop = 150;
// Each gear reaches the top revs at this share of the top speed of the last one, raised to
// this power: short low gears, long high ones.
constexpr float GearSpread = 0.8f;
// Up a gear near the top revs; down once the lower gear would turn below this share of them.
constexpr float ShiftUpAt = 0.92f;
constexpr float ShiftDownAt = 0.62f;
constexpr float RevsFollow = 12;  // per second: how fast the heard revs catch up
constexpr float LoadFollow = 6;
// Sliding: sideways speed (m/s) where the squeal starts and where it is loudest.
constexpr float SlideFrom = 2.0f, SlideFull = 6.0f;
constexpr float SquealVolume = 0.6f;
// An impact: a change of velocity in one physics step (m/s) that is heard, and one at full volume.
constexpr float CrashFrom = 2.0f, CrashFull = 12.0f;
constexpr double CrashGap = 0.3;  // seconds before another impact is heard
// A move of more than this in one frame is a jump (a car placed somewhere), not speed.
constexpr float JumpMetres = 15;

float follow(float now, float target, float rate, float dt) { return now + (target - now) * std::min(1.0f, rate * dt); }
}  // namespace

void SomDoCarro::onStart() {
    vehicle_ = object().getComponentInParent<VehicleController>();
    lastPosition_ = object().position();
    rotacao = rotacaoMarchaLenta;
    marcha = 1;
    started_ = true;
}

void SomDoCarro::onDisable() {
    if (motor && !chave) motor->stop();
    if (pneus) pneus->stop();
}

float SomDoCarro::topSpeed() const {
    if (velocidadeMaxima > 0) return velocidadeMaxima;
    return vehicle_ && vehicle_->topSpeed > 0 ? vehicle_->topSpeed : DefaultTop;
}

float SomDoCarro::gearTop(int gear, float top) const {
    const int n = std::max(1, marchas);
    gear = std::clamp(gear, 1, n);
    return top * std::pow(float(gear) / float(n), GearSpread);
}

float SomDoCarro::revsInGear(float kmh, int gear, float throttle, float top) const {
    const float turning = rotacaoMaxima * std::abs(kmh) / std::max(1.0f, gearTop(gear, top));
    float revs = std::max(rotacaoMarchaLenta, turning);
    // In first the clutch lets the engine rev above the wheels.
    if (gear == 1)
        revs = std::max(revs, rotacaoMarchaLenta + std::clamp(throttle, 0.0f, 1.0f) * 0.45f * (rotacaoMaxima - rotacaoMarchaLenta));
    return std::min(revs, rotacaoMaxima);
}

float SomDoCarro::throttleHeld() const {
    if (!vehicle_ || !vehicle_->takesInput()) return 0;
    float t = std::abs(vehicle_->throttle());
    if (vehicle_->keyboardInput) {
        const Input& in = input();
        if (in.keyHeld("up") || in.keyHeld("w") || in.keyHeld("down") || in.keyHeld("s")) t = 1;
    }
    return std::min(t, 1.0f);
}

// A car the player drives runs while it is in use; a car without controls (the traffic's)
// runs whenever its engine sound plays.
bool SomDoCarro::running() const { return !vehicle_ || vehicle_->inUse(); }

void SomDoCarro::onFrame() {
    const float dt = time().deltaTime;
    const Vec3 at = object().position();
    const Vec3 moved = at - lastPosition_;
    lastPosition_ = at;
    if (dt > 0 && glm::length(moved) < JumpMetres) velocity_ = moved / dt;
    const Rigidbody* body = vehicle_ ? vehicle_->object().getComponent<Rigidbody>() : nullptr;
    const Vec3 v = body && !body->isKinematic ? body->velocity() : velocity_;
    const float kmh = glm::length(v) * KmhPerMs;
    engineSound(kmh, dt);
    squeal(v, dt);
    lastKmh_ = kmh;
}

void SomDoCarro::engineSound(float kmh, float dt) {
    const float top = topSpeed();
    // Load: the pedal held, or (without one) the car gathering speed.
    const float gathering = dt > 0 ? std::clamp((kmh - lastKmh_) / KmhPerMs / dt / 2.5f, 0.0f, 1.0f) : 0.0f;
    const float throttle = vehicle_ ? throttleHeld() : gathering;
    load_ = follow(load_, std::max(throttle, gathering), LoadFollow, dt);

    const int n = std::max(1, marchas);
    if (marcha < n && kmh > ShiftUpAt * gearTop(marcha, top)) ++marcha;
    while (marcha > 1 && kmh < ShiftDownAt * gearTop(marcha - 1, top)) --marcha;
    rotacao = follow(rotacao, revsInGear(kmh, marcha, throttle, top), RevsFollow, dt);

    if (!motor) return;
    // The player's car starts and stops its engine with its use; a traffic car's engine is its
    // own (it stops while the car is broken down), so it is only tuned while it plays.
    if (chave && !motor->isPlaying()) return;
    if (vehicle_ && !chave && !running()) {
        if (motor->isPlaying()) motor->stop();
        return;
    }
    const float share = (rotacao - rotacaoMarchaLenta) / std::max(1.0f, rotacaoMaxima - rotacaoMarchaLenta);
    motor->pitch = rotacao / std::max(1.0f, rotacaoDoSom);
    motor->volume = volumeMotor * (0.45f + 0.35f * load_ + 0.2f * std::clamp(share, 0.0f, 1.0f));
    if (vehicle_ && !chave && !motor->isPlaying()) motor->play();
}

void SomDoCarro::squeal(const Vec3& v, float dt) {
    // Sideways speed: the part of the velocity across the car, on the ground's plane.
    const Vec3 across = object().right();
    const float sideways = std::abs(glm::dot(v, across));
    const bool grounded = !vehicle_ || vehicle_->grounded();
    const float target = grounded && running() ? std::clamp((sideways - SlideFrom) / (SlideFull - SlideFrom), 0.0f, 1.0f) : 0.0f;
    slide_ = follow(slide_, target, 10, dt);
    if (!pneus) return;
    if (slide_ < 0.02f) {
        if (pneus->isPlaying()) pneus->stop();
        return;
    }
    pneus->volume = SquealVolume * slide_;
    pneus->pitch = 0.9f + 0.2f * slide_;
    if (!pneus->isPlaying()) pneus->play();
}

void SomDoCarro::onPhysicsStep() {
    if (const Rigidbody* body = object().getComponent<Rigidbody>()) stepVelocity_ = body->velocity();
}

void SomDoCarro::onContact(Collider&, const std::string&) {
    const Rigidbody* body = object().getComponent<Rigidbody>();
    if (!batida || !body || !started_) return;
    const float change = glm::length(body->velocity() - stepVelocity_);
    if (change < CrashFrom || time().time - lastCrash_ < CrashGap) return;
    lastCrash_ = time().time;
    batida->volume = std::clamp(change / CrashFull, 0.25f, 1.0f);
    batida->play();
}

void SomDoCarro::Buzinar() {
    if (!buzina) return;
    buzina->play();
    ++buzinadas;
}

void SomDoCarro::describe(ComponentType<SomDoCarro>& type) {
    type.field("motor", &SomDoCarro::motor).setOptional();
    type.field("pneus", &SomDoCarro::pneus).setOptional();
    type.field("batida", &SomDoCarro::batida).setOptional();
    type.field("buzina", &SomDoCarro::buzina).setOptional();
    type.field("marchas", &SomDoCarro::marchas).setOptional();
    type.field("velocidadeMaxima", &SomDoCarro::velocidadeMaxima).setOptional();
    type.field("rotacaoMarchaLenta", &SomDoCarro::rotacaoMarchaLenta).setOptional();
    type.field("rotacaoMaxima", &SomDoCarro::rotacaoMaxima).setOptional();
    type.field("rotacaoDoSom", &SomDoCarro::rotacaoDoSom).setOptional();
    type.field("volumeMotor", &SomDoCarro::volumeMotor).setOptional();
    type.field("chave", &SomDoCarro::chave).setOptional();
    type.operation("Buzinar", &SomDoCarro::Buzinar);
    type.check([](const SomDoCarro& s, std::vector<FieldProblem>& problems) {
        if (s.marchas < 1 || s.marchas > 10) problems.push_back({"marchas", "must be 1 to 10"});
        if (!(s.rotacaoMarchaLenta > 0) || !(s.rotacaoMaxima > s.rotacaoMarchaLenta))
            problems.push_back({"rotacaoMaxima", "must be more than rotacaoMarchaLenta, which must be more than 0"});
        if (!(s.rotacaoDoSom > 0)) problems.push_back({"rotacaoDoSom", "must be more than 0"});
    });
}

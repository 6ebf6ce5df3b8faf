// The stride's phase from the ground covered, and the limbs' swing.
#include "character/Passada.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

#include <algorithm>
#include <cmath>

namespace {
// Faster than this (m/s) the figure is carried, not walking (a teleport, a vehicle): no stride.
constexpr float FastestWalk = 12;
}  // namespace

void Passada::onStart() { last_ = object().position(); }

void Passada::onLateFrame() {
    const Vec3 now = object().position();
    const float dt = time().deltaTime;
    const float moved = std::hypot(now.x - last_.x, now.z - last_.z);
    last_ = now;
    const bool walking = dt > 0 && moved > 1e-4f && moved / dt < FastestWalk;
    if (walking && passo > 0) fase = std::fmod(fase + moved / passo * 2 * float(M_PI), 2 * float(M_PI));
    // The swing grows and fades over about a fifth of a second.
    const float target = walking ? 1.0f : 0.0f;
    balanco += (target - balanco) * std::min(1.0f, dt * 5);
    if (!walking && balanco < 1e-3f) balanco = 0;
    const float swing = amplitude * balanco * std::sin(fase);
    const auto turn = [](const ObjectRef& limb, float degrees) {
        if (limb) limb->setLocalEulerAngles({degrees, 0, 0});
    };
    turn(pernaEsquerda, swing);
    turn(pernaDireita, -swing);
    turn(bracoEsquerdo, -swing * 0.8f);
    turn(bracoDireito, swing * 0.8f);
}

void Passada::describe(ComponentType<Passada>& type) {
    type.field("bracoEsquerdo", &Passada::bracoEsquerdo).setOptional();
    type.field("bracoDireito", &Passada::bracoDireito).setOptional();
    type.field("pernaEsquerda", &Passada::pernaEsquerda).setOptional();
    type.field("pernaDireita", &Passada::pernaDireita).setOptional();
    type.field("amplitude", &Passada::amplitude).setOptional();
    type.field("passo", &Passada::passo).setOptional();
    type.check([](const Passada& c, std::vector<FieldProblem>& problems) {
        if (!(c.passo > 0)) problems.push_back({"passo", "must be above 0 m"});
    });
}

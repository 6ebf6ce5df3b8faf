// The speedometer needle.
#include "gadgets/VELOCIMETRO.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Log.h"

namespace {
constexpr float KmhPerMetrePerSecond = 3.6f;
}  // namespace

void VELOCIMETRO::onStart() {
    // Read before onFrame first turns the needle, so these are its angles at zero speed.
    starteulerangules = ponteiroeixoz->localEulerAngles();
    rigibody = object().getComponent<Rigidbody>();
    if (!rigibody) logError(object().path() + ": VELOCIMETRO: no Rigidbody on this object, so the needle stays at rest");
}

void VELOCIMETRO::onFrame() {
    if (!rigibody) return;
    velocidade = math::length(rigibody->velocity()) * KmhPerMetrePerSecond;
    const Vec3& s = starteulerangules;
    // Set from the start angles, not added to the current ones, so turns do not pile up: at 10 m/s
    // and factor 2, 36 km/h puts z 72 degrees past its start.
    ponteiroeixoz->setLocalEulerAngles({s.x, s.y, s.z + velocidade * angulofactor});
}

void VELOCIMETRO::describe(ComponentType<VELOCIMETRO>& type) {
    type.field("ponteiroeixoz", &VELOCIMETRO::ponteiroeixoz);
    type.field("angulofactor", &VELOCIMETRO::angulofactor).setOptional();
}

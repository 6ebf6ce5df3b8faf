// Recording and blending the drawn objects' poses.
#include "platform/render/TransformHistory.h"

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Drawables.h"
#include "platform/render/LensFlare.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Text3D.h"

#include <glm/gtc/matrix_transform.hpp>

namespace {

// Keeps two recorded poses per object and blends them into a world matrix for drawing. record()
// runs once per simulation step and stamps each pose with the step number; world() only reads, so
// it can run for several frames between steps.
Mat4 compose(const Vec3& p, const Quat& q, const Vec3& s) { return glm::scale(glm::translate(Mat4(1), p) * glm::mat4_cast(q), s); }

}  // namespace

void TransformHistory::record(const Engine& engine) {
    ++step_;
    const auto note = [&](const SceneObject& o) {
        State& s = states_[engine.refOf(o).key()];
        // An object with both a mesh and a light is noted twice; a second pass would overwrite the
        // previous pose with the current one and lose the motion.
        if (s.step == step_) return;
        const Pose now{o.position(), o.rotation(), o.lossyScale()};
        s.hasPrevious = s.step + 1 == step_;
        s.previous = s.hasPrevious ? s.last : now;
        s.last = now;
        s.step = step_;
    };
    scan_.collect(engine);
    for (const auto* c : scan_.meshes) note(c->object());
    for (const auto* c : scan_.cameras) note(c->object());
    for (const auto* c : scan_.lights) note(c->object());
    for (const auto* c : scan_.lines) note(c->object());
    for (const auto* c : scan_.flares) note(c->object());
    for (const auto* c : scan_.labels) note(c->object());
    // A stale stamp means this scan did not find the object.
    for (auto it = states_.begin(); it != states_.end();) it = it->second.step == step_ ? std::next(it) : states_.erase(it);
}

Mat4 TransformHistory::world(const Engine& engine, const SceneObject& object, float alpha) const {
    if (alpha < 1) {
        const auto it = states_.find(engine.refOf(object).key());
        if (it != states_.end() && it->second.hasPrevious) {
            const Pose& a = it->second.previous;
            const Pose& b = it->second.last;
            // Parts are blended separately because mixing whole matrices would distort a turning
            // object. With alpha 0.25, x going from 2 to 4 gives 2.5.
            return compose(glm::mix(a.position, b.position, alpha), glm::slerp(a.rotation, b.rotation, alpha),
                           glm::mix(a.scale, b.scale, alpha));
        }
    }
    return object.localToWorld();
}

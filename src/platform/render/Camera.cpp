// Camera layers, the camera in use, and load-time checks.
#include "platform/render/Camera.h"

#include "platform/core/Engine.h"

#include <memory>
#include <vector>

// Turns a camera's layer list into a bit mask and picks the camera in use. Enabling and disabling
// keep a per-engine list of cameras, held in a module that the first enabled camera creates;
// current() reads that list and searches the whole engine only to settle a tie. Layer numbers
// outside 0 to 31 add nothing to the mask, and the load-time check reports them.
LayerMask Camera::cullingMask() const {
    if (layers.empty()) return AllLayers;
    LayerMask m = 0;
    // Layers 0 and 3 give 1 | 8 = 9. The range test also keeps the shift defined, and a list
    // holding only bad numbers gives 0, not every layer.
    for (int l : layers)
        if (l >= 0 && l < 32) m |= LayerMask(1u << l);
    return m;
}

namespace {

// The engine's cameras in use, in the order they were switched on.
struct LiveCameras : EngineModule {
    // Plain pointers that own nothing; onDisable must take a camera out before it goes away.
    std::vector<Camera*> list;
};

}  // namespace

void Camera::onEnable() {
    LiveCameras* live = engine().module<LiveCameras>();
    if (!live) live = &static_cast<LiveCameras&>(engine().addModule(std::make_unique<LiveCameras>()));
    live->list.push_back(this);
}

void Camera::onDisable() {
    if (LiveCameras* live = engine().module<LiveCameras>()) std::erase(live->list, this);
}

Camera* Camera::current(const Engine& engine) {
    const LiveCameras* live = engine.module<LiveCameras>();
    if (!live) return nullptr;
    // One camera with the highest depth answers at once; equals go by creation order, which
    // only the engine's own list knows.
    Camera* best = nullptr;
    // Depths 1, 1, 2 set this at the second camera and clear it at the third, so only a tie at the
    // top depth counts.
    bool tie = false;
    for (Camera* c : live->list) {
        if (!c->isActiveAndEnabled()) continue;
        if (!best || c->depth > best->depth)
            best = c, tie = false;
        else if (c->depth == best->depth)
            tie = true;
    }
    if (!tie) return best;
    best = nullptr;
    // The strict comparison keeps the first camera found among equals.
    for (Camera* c : engine.findComponents<Camera>())
        if (c->isActiveAndEnabled() && (!best || c->depth > best->depth)) best = c;
    return best;
}

void Camera::describe(ComponentType<Camera>& type) {
    type.field("fieldOfView", &Camera::fieldOfView).setOptional();
    type.field("nearClip", &Camera::nearClip).setOptional();
    type.field("farClip", &Camera::farClip).setOptional();
    type.field("depth", &Camera::depth).setOptional();
    type.field("layers", &Camera::layers).setOptional();
    type.check([](const Camera& c, std::vector<FieldProblem>& problems) {
        for (int l : c.layers)
            if (l < 0 || l > 31) problems.push_back({"layers", std::to_string(l) + " is no layer (0 to 31)"});
        if (c.fieldOfView <= 0 || c.fieldOfView >= 180) problems.push_back({"fieldOfView", "must be between 0 and 180 degrees"});
        if (c.nearClip <= 0 || c.farClip <= c.nearClip) problems.push_back({"farClip", "must be beyond nearClip, which must be above 0"});
    });
}

// Map icons that face the map camera.
#include "navigation/BillBoardIcones.h"

#include "platform/core/SceneObject.h"

void BillBoardIcones::onFrame() { GirarIcones(); }

void BillBoardIcones::GirarIcones() {
    const Vec3 camera = cameraMinimapa->position();
    for (const ObjectRef& icon : icones) {
        SceneObject* o = icon.get();
        if (!o) continue;  // an icon destroyed since the scene loaded
        const Vec3 toCamera = camera - o->position();
        // An icon at the camera's own position has no direction to face; it keeps its turn.
        if (math::dot(toCamera, toCamera) > 0) o->setRotation(math::lookRotation(toCamera, math::Up));
    }
}

void BillBoardIcones::describe(ComponentType<BillBoardIcones>& type) {
    type.field("icones", &BillBoardIcones::icones);
    type.field("cameraMinimapa", &BillBoardIcones::cameraMinimapa);
}

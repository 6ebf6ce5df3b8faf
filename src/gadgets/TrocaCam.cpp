// Camera switching, applied again every frame.
#include "gadgets/TrocaCam.h"

#include "platform/core/SceneObject.h"

namespace {
// Turns an index into the active camera: the button only adds its step, and the next frame wraps
// and applies it.
constexpr int CameraCount = 3;
}  // namespace

void TrocaCam::onFrame() {
    // An overshoot goes to 0, not to the remainder: both 3 and 4 become 0.
    if (CamAtiva >= CameraCount) CamAtiva = 0;
    if (CamAtiva < 0) return;
    Camera1->setActive(CamAtiva == 0);
    Camera2->setActive(CamAtiva == 1);
    Camera3->setActive(CamAtiva == 2);
}

void TrocaCam::TrocarCam(int Um) { CamAtiva += Um; }

void TrocaCam::describe(ComponentType<TrocaCam>& type) {
    type.field("Camera1", &TrocaCam::Camera1);
    type.field("Camera2", &TrocaCam::Camera2);
    type.field("Camera3", &TrocaCam::Camera3);
    type.field("CamAtiva", &TrocaCam::CamAtiva);
    type.operation("TrocarCam", &TrocaCam::TrocarCam);
}

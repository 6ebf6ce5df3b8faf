// The camera switch: one of three cameras is active, stepped through by a button.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"

class TrocaCam : public Component {
public:
    // Scene-configured.
    ObjectRef Camera1;
    ObjectRef Camera2;
    ObjectRef Camera3;
    // The active camera, 0 to 2; 3 or more wraps to 0 on the next frame, and a negative
    // value leaves the cameras as they are.
    int CamAtiva = 0;

    // Adds the button's step (1 moves to the next camera).
    void TrocarCam(int Um);

    static void describe(ComponentType<TrocaCam>& type);

protected:
    void onFrame() override;
};

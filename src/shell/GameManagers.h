// Turns the scene's sky: its "_Rotation" follows game time at `skyboxspeed` degrees a second.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"

class GameManagers : public Component {
public:
    // Scene-configured: degrees per second; 0 keeps the sky still, negative turns it back.
    float skyboxspeed = 0;

    static void describe(ComponentType<GameManagers>& type);

protected:
    void onStart() override;
    void onFrame() override;
};

// An interaction zone that shows a panel while the player's motorbike ("Moto") is inside.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"

#include <string>

class OffCanvas : public Component {
public:
    bool ToDentro = false;
    // Scene-configured.
    ObjectRef Canvas1;

    static void describe(ComponentType<OffCanvas>& type);

protected:
    void onFrame() override;
    void onZoneEnter(Collider& other, const std::string& tag) override;
    void onZoneExit(Collider& other, const std::string& tag) override;
};

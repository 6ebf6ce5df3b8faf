// An area switch: the listed objects are active while the player is inside the zone.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"

#include <vector>

class AIOtimization : public Component {
public:
    // Scene-configured.
    std::vector<ObjectRef> objects;

    static void describe(ComponentType<AIOtimization>& type);

protected:
    void onZoneEnter(Collider& other, const std::string& tag) override;
    void onZoneExit(Collider& other, const std::string& tag) override;

private:
    void setAll(bool active);
};

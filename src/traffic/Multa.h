// A fine zone under a junction: the player driving in closes the junction's open fine window.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"

class Multa : public Component {
public:
    static void describe(ComponentType<Multa>&) {}

protected:
    void onZoneEnter(Collider& other, const std::string& tag) override;
};

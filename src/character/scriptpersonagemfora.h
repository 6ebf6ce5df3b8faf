// A trigger zone that puts the walking character, or the vehicle, back at a set place
// when it enters.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"

class scriptpersonagemfora : public Component {
public:
    // Scene-configured.
    ObjectRef person;
    ObjectRef carro;
    ObjectRef localirperson;
    ObjectRef localircarro;

    static void describe(ComponentType<scriptpersonagemfora>& type);

protected:
    void onZoneEnter(Collider& other, const std::string& tag) override;
};

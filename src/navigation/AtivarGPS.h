// A button operation that switches the GPS on from the player towards the object the button gives.
#pragma once
#include "navigation/GPS.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"

class AtivarGPS : public Component {
public:
    // Scene-configured.
    ObjectRef player;
    Ref<GPS> gps;

    void LigarGPS(ObjectRef destino);

    static void describe(ComponentType<AtivarGPS>& type);
};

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
    // Where a pick leads while the place it names is hidden (a job's marker before the job is
    // taken): the job board, where a job is taken. Unset, a hidden place gets no route.
    ObjectRef semDestino;

    void LigarGPS(ObjectRef destino);

    static void describe(ComponentType<AtivarGPS>& type);
};

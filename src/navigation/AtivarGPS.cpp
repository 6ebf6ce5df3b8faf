// The GPS button.
#include "navigation/AtivarGPS.h"

#include "platform/core/SceneObject.h"

void AtivarGPS::LigarGPS(ObjectRef destino) {
    // A hidden marker stands wherever the last job left it (or where the scene put it): a route
    // there would lead the player to nothing.
    if (destino && !destino->activeInHierarchy()) {
        if (!semDestino) return;
        destino = semDestino;
    }
    gps->LigarGPS(player, destino);
}

void AtivarGPS::describe(ComponentType<AtivarGPS>& type) {
    type.field("player", &AtivarGPS::player);
    type.field("gps", &AtivarGPS::gps);
    type.field("semDestino", &AtivarGPS::semDestino).setOptional();
    type.operation("LigarGPS", &AtivarGPS::LigarGPS);
}

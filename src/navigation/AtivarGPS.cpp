// The GPS button.
#include "navigation/AtivarGPS.h"

// Passes the object given by the button to the GPS as destination, with the configured player as
// origin.
void AtivarGPS::LigarGPS(ObjectRef destino) { gps->LigarGPS(player, destino); }

void AtivarGPS::describe(ComponentType<AtivarGPS>& type) {
    type.field("player", &AtivarGPS::player);
    type.field("gps", &AtivarGPS::gps);
    type.operation("LigarGPS", &AtivarGPS::LigarGPS);
}

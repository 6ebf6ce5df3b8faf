// The motorbike tow menu.
#include "jobs/guinchomoto.h"

#include "jobs/TowMenus.h"

// Both operations send the player to a fixed scene object through the shared tow at the same Fee
// of 250; player is dereferenced here, so the scene must supply it.
void guinchomoto::irposto() { jobs::tow(*player, posicaoposto, Fee); }
void guinchomoto::ircasa() { jobs::tow(*player, posicaocasaicicial, Fee); }

void guinchomoto::describe(ComponentType<guinchomoto>& type) {
    type.field("player", &guinchomoto::player);
    type.field("posicaoposto", &guinchomoto::posicaoposto);
    type.field("posicaocasaicicial", &guinchomoto::posicaocasaicicial);
    type.operation("irposto", &guinchomoto::irposto);
    type.operation("ircasa", &guinchomoto::ircasa);
}

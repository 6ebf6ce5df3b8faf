// The motorbike tow menu.
#include "jobs/guinchomoto.h"

#include "platform/core/SceneObject.h"
#include "state/DataGame.h"

void guinchomoto::tow(const ObjectRef& place) {
    player->placeAt(*place);
    DataGame::Result -= Fee;
}

void guinchomoto::irposto() { tow(posicaoposto); }
void guinchomoto::ircasa() { tow(posicaocasaicicial); }

void guinchomoto::describe(ComponentType<guinchomoto>& type) {
    type.field("player", &guinchomoto::player);
    type.field("posicaoposto", &guinchomoto::posicaoposto);
    type.field("posicaocasaicicial", &guinchomoto::posicaocasaicicial);
    type.operation("irposto", &guinchomoto::irposto);
    type.operation("ircasa", &guinchomoto::ircasa);
}

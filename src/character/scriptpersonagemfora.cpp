// Putting the character or the vehicle back.
#include "character/scriptpersonagemfora.h"

#include "platform/core/SceneObject.h"

void scriptpersonagemfora::onZoneEnter(Collider& /*other*/, const std::string& tag) {
    if (tag == "Person") {
        person->placeAt(*localirperson);
    } else if (tag == "Player" || tag == "Moto") {
        // The configured vehicle goes back, whichever vehicle entered.
        carro->placeAt(*localircarro);
    }
}

void scriptpersonagemfora::describe(ComponentType<scriptpersonagemfora>& type) {
    type.field("person", &scriptpersonagemfora::person);
    type.field("carro", &scriptpersonagemfora::carro);
    type.field("localirperson", &scriptpersonagemfora::localirperson);
    type.field("localircarro", &scriptpersonagemfora::localircarro);
}

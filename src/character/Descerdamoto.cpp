// The get-off button's speed check, and the switch between walking and riding.
#include "character/Descerdamoto.h"

#include "platform/core/SceneObject.h"

// Offers the get-off button according to the motorbike's current speed, and swaps the scene
// between walking and riding. The two switching methods set the same five objects to opposite
// states and keep no record of the current mode, so calling one twice gives the same switches.
void Descerdamoto::onFrame() {
    // A speed that is not a number fails the comparison and hides the button.
    botaosair->setActive(velocimetro->speed() <= GetOffSpeed);
}

void Descerdamoto::sairmoto() {
    personagem->placeAt(*cuboposicaopersonagem);
    cenaperson->setActive(true);
    personagemmoto->setActive(false);
    macacomoto->setActive(true);
    cameramoto->setActive(false);
    canvasmoto->setActive(false);
    // Held arrow keys must not drive off a vehicle nobody sits on, even with its engine running.
    if (!leftInput_) leftInput_ = velocimetro->inputEnabled;
    velocimetro->inputEnabled = false;
}

void Descerdamoto::entrarmoto() {
    cenaperson->setActive(false);
    personagemmoto->setActive(true);
    macacomoto->setActive(false);
    cameramoto->setActive(true);
    canvasmoto->setActive(true);
    if (leftInput_) velocimetro->inputEnabled = *leftInput_;
    leftInput_.reset();
}

void Descerdamoto::describe(ComponentType<Descerdamoto>& type) {
    type.field("velocimetro", &Descerdamoto::velocimetro);
    type.field("personagem", &Descerdamoto::personagem);
    type.field("personagemmoto", &Descerdamoto::personagemmoto);
    type.field("cenaperson", &Descerdamoto::cenaperson);
    type.field("cameramoto", &Descerdamoto::cameramoto);
    type.field("canvasmoto", &Descerdamoto::canvasmoto);
    type.field("macacomoto", &Descerdamoto::macacomoto);
    type.field("cuboposicaopersonagem", &Descerdamoto::cuboposicaopersonagem);
    type.field("botaosair", &Descerdamoto::botaosair);
    type.operation("sairmoto", &Descerdamoto::sairmoto);
    type.operation("entrarmoto", &Descerdamoto::entrarmoto);
}

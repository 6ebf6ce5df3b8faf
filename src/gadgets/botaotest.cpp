// The door whose sound follows it.
#include "gadgets/botaotest.h"

// Runs the base swing, then sets the volume from the open flag; without the base call the door
// would not move.
void botaotest::onFrame() {
    SwingingPart::onFrame();
    som->volume = isOpen() ? volumeAberto : volumeFechado;
}

void botaotest::describe(ComponentType<botaotest>& type) {
    describeSwing(type);
    type.field("som", &botaotest::som);
    type.field("volumeFechado", &botaotest::volumeFechado);
    type.field("volumeAberto", &botaotest::volumeAberto);
}

// The headlight switch.
#include "gadgets/farol.h"

#include "platform/core/SceneObject.h"

void farol::ligaredesligarfarol() {
    farois->setActive(!farois->activeSelf());
    // Updates the button at once instead of on the next frame.
    onFrame();
}

// Polls the object itself, so the button also follows headlights switched from elsewhere.
void farol::onFrame() {
    if (botao) botao->lit = farois->activeSelf();
}

void farol::describe(ComponentType<farol>& type) {
    type.field("farois", &farol::farois);
    type.field("botao", &farol::botao).setOptional();
    type.operation("ligaredesligarfarol", &farol::ligaredesligarfarol);
}

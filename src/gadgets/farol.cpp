// The headlight switch.
#include "gadgets/farol.h"

#include "platform/core/SceneObject.h"

// Flips the headlights from their own active flag, so no separate state can disagree with it.
void farol::ligaredesligarfarol() { farois->setActive(!farois->activeSelf()); }

void farol::describe(ComponentType<farol>& type) {
    type.field("farois", &farol::farois);
    type.operation("ligaredesligarfarol", &farol::ligaredesligarfarol);
}

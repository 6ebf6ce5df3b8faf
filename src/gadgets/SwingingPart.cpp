// Easing a door towards its target rotation.
#include "gadgets/SwingingPart.h"

#include "platform/core/SceneObject.h"

// Eases the part towards whichever rotation aberto1 selects that frame, so a click in mid-swing
// turns it back from where it stands.
void SwingingPart::onStart() {
    aberto1 = false;
    yourButton->addListener(*this, [this] { TaskOnClick(); });
}

void SwingingPart::onFrame() {
    const Quat target = math::euler(aberto1 ? rotacAberto : rotacFechado);
    object().setLocalRotation(math::nlerp(object().localRotation(), target, deltaTime()));
}

// The show/hide switch that buttons bind to.
#include "platform/ui/ActiveToggle.h"

#include "platform/core/SceneObject.h"

void ActiveToggle::toggle() { target->setActive(!target->activeSelf()); }

void ActiveToggle::describe(ComponentType<ActiveToggle>& type) {
    type.field("target", &ActiveToggle::target);
    type.operation("toggle", &ActiveToggle::toggle);
}

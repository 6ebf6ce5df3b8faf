// Lens flare registration.
#include "platform/render/LensFlare.h"

// Makes a flare's brightness and colour settable from the scene, both optional.
void LensFlare::describe(ComponentType<LensFlare>& type) {
    type.field("brightness", &LensFlare::brightness).setOptional();
    type.field("color", &LensFlare::color).setOptional();
}

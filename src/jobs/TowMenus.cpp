// The tow itself.
#include "jobs/TowMenus.h"

#include "platform/core/SceneObject.h"
#include "state/DataGame.h"

namespace jobs {

void tow(SceneObject& who, const ObjectRef& place, float fee) {
    who.placeAt(*place);
    DataGame::Result -= fee;
}

void tow(SceneObject& who, const Vec3& position, const Vec3& eulerDegrees, float fee) {
    who.setPosition(position);
    // The place's angles alone decide the heading, applied about z, then x, then y.
    who.setEulerAngles(eulerDegrees);
    DataGame::Result -= fee;
}

}  // namespace jobs

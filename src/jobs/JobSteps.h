// Steps the jobs, the trailer and the tow menus share: switching, moving and placing scene
// objects, and reaching per-car entries only once a car has been picked.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

#include <optional>
#include <string_view>

namespace jobs {

inline void show(const ObjectRef& o) { o->setActive(true); }
inline void hide(const ObjectRef& o) { o->setActive(false); }
inline void setShown(const ObjectRef& o, bool on) { o->setActive(on); }
// Copies b's world position to a.
inline void moveTo(const ObjectRef& a, const ObjectRef& b) { a->moveTo(*b); }
// Copies b's world position and rotation to a.
inline void placeAt(const ObjectRef& a, const ObjectRef& b) { a->placeAt(*b); }

// The current car (SelectionCar.carroatual) as an index into per-car arrays of `size`
// entries. Before a car has been picked (or with an index the arrays do not reach) it is
// nothing, and one line says which operation left the per-car objects alone.
std::optional<size_t> currentCar(std::string_view operation, size_t size);

}  // namespace jobs

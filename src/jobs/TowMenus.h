// What the tow menus share: a tow puts its passenger at the place and then charges the fee,
// and a menu's places are the operations destino0, destino1, ... on it.
#pragma once
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Math.h"

#include <string>

class SceneObject;

namespace jobs {

// Puts `who` at `place` (its position and rotation), then charges `fee` whatever the money,
// so the balance may go below zero. A place that is gone stops the tow before anything is
// charged.
void tow(SceneObject& who, const ObjectRef& place, float fee);
// The same to a place given as a position and Euler angles in degrees. Only position and
// rotation are set: a vehicle keeps whatever motion it had.
void tow(SceneObject& who, const Vec3& position, const Vec3& eulerDegrees, float fee);

// Registers destino0 ... destino<places - 1> on a menu, each passing its number to `choose`.
template <class T>
void placeOperations(ComponentType<T>& type, int places, void (T::*choose)(int)) {
    for (int n = 0; n < places; ++n) type.operation("destino" + std::to_string(n), [n, choose](T& menu) { (menu.*choose)(n); });
}

// The fields and places of a menu of T::Places scene objects that puts the player at the one
// chosen: player, cubos (at least T::Places) and destino (the place chosen, optional in a
// scene, so it starts at the first).
template <class T>
void describePlayerPlaces(ComponentType<T>& type, void (T::*choose)(int)) {
    type.field("player", &T::player);
    type.field("cubos", &T::cubos).atLeast(T::Places);
    type.field("destino", &T::destino).setOptional();
    placeOperations(type, T::Places, choose);
}

}  // namespace jobs

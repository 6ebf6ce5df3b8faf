// For other platform code only (the vehicle kit): the Bullet world behind a PhysicsWorld and
// the Bullet body behind a Rigidbody. Game components never include this.
#pragma once
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

class btDiscreteDynamicsWorld;
class btRigidBody;

namespace physics {

btDiscreteDynamicsWorld& bulletWorld(PhysicsWorld& world);
// The body stays the same object while the Rigidbody is in play (active and enabled), through
// kinematic switches and collider changes; null while it is not.
btRigidBody* bulletBody(Rigidbody& rb);

}  // namespace physics

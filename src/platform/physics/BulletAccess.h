// For other platform code only (the vehicle kit): the Bullet world behind a PhysicsWorld and
// the Bullet body behind a Rigidbody. Game components never include this.
#pragma once
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

class btCollisionObject;
class btDiscreteDynamicsWorld;
class btRigidBody;
class Collider;

namespace physics {

btDiscreteDynamicsWorld& bulletWorld(PhysicsWorld& world);
// The body stays the same object while the Rigidbody is in play (active and enabled), through
// kinematic switches and collider changes; null while it is not.
btRigidBody* bulletBody(Rigidbody& rb);
// The collider a Bullet collision object stands for; for a body, the collider of its compound's
// child `childIndex` (a query's hit reports it). Null for an object that is none of ours.
Collider* colliderOf(const btCollisionObject& object, int childIndex);

}  // namespace physics

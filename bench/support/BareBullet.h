// What Bullet itself does for a frame of traffic, measured beside the game's own frame: the
// ground ray and the three sensor rays (straight, 22 degrees right and left) of each car on a
// clear street, and one step of the world.
#pragma once
#include <btBulletDynamicsCommon.h>

#include <utility>
#include <vector>

// Each car as its position and forward direction.
using BareCars = std::vector<std::pair<btVector3, btVector3>>;

void bareBulletFrame(btDiscreteDynamicsWorld& world, const BareCars& cars, float frameTime);

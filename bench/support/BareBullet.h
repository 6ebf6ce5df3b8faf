// The old, unmatched reference for a frame of traffic, kept for bench_traffic's street grid: the
// ground ray and all three sensor rays (straight, 22 degrees right and left) of each car from
// where it stood at the start, through every object (trigger zones too), and one 1/60 s step of
// the measured world itself. It does more than the game asks of Bullet (the game stops at the
// first sensor ray that meets something and takes 0.83 steps of 0.02 s a frame);
// support/MatchedBullet.h is the fair reference.
#pragma once
#include <btBulletDynamicsCommon.h>

#include <utility>
#include <vector>

// Each car as its position and forward direction.
using BareCars = std::vector<std::pair<btVector3, btVector3>>;

void bareBulletFrame(btDiscreteDynamicsWorld& world, const BareCars& cars, float frameTime);

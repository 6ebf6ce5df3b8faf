/*
 * Casts each car's rays from the position and direction given, which stay unchanged between calls,
 * then steps the world.
 */
#include "support/BareBullet.h"

#include <benchmark/benchmark.h>

void bareBulletFrame(btDiscreteDynamicsWorld& world, const BareCars& cars, float frameTime) {
    for (const auto& [p, f] : cars) {
        // For a car at height 0 the ray runs from 0.5 to -49.5.
        const btVector3 up = p + btVector3(0, 0.5f, 0), down = up - btVector3(0, 50, 0);
        btCollisionWorld::ClosestRayResultCallback ground(up, down);
        world.rayTest(up, down, ground);
        const btVector3 s = p + btVector3(0, 0.75f, 0) + f * 2.3f;
        for (float degrees : {0.0f, 22.0f, -22.0f}) {
            const btVector3 dir = f.rotate(btVector3(0, 1, 0), btRadians(degrees));
            btCollisionWorld::ClosestRayResultCallback ahead(s, s + dir * 4);
            world.rayTest(s, s + dir * 4, ahead);
            benchmark::DoNotOptimize(ahead.m_closestHitFraction);
        }
        benchmark::DoNotOptimize(ground.m_closestHitFraction);
    }
    // Zero substeps makes Bullet advance by frameTime in one step, not in fixed 1/60 s pieces.
    world.stepSimulation(frameTime, 0);
}

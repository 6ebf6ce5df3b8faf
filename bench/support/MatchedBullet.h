// The matched bare-Bullet reference for a frame of traffic: a Bullet world of its own holding
// the game world's shapes with the same collision filters, into which the bodies' current
// poses are copied each frame; it steps as many fixed steps as the game took, finds the
// touching pairs as the game's zones and contacts need them, and casts each car's rays as the
// game does (a ground ray, then the sensor rays straight, 22 degrees right and left, stopping
// at the first that meets something), with the same masks, lengths and start points, and each
// step the wheels' rays of the player's vehicles (once for the physics, once for the vehicle
// kit). It does with plain Bullet calls what the game asks of its physics, no more.
#pragma once
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <unordered_map>
#include <vector>

class AIVehicle;
class Engine;

class MatchedBullet {
public:
    MatchedBullet();
    ~MatchedBullet();

    // Untimed: brings the world's objects and the cars' rays into line with the game's as they
    // stand now (objects that came or went, the cars' sensor start points and headings).
    void mirror(Engine& engine);
    // Timed: the Bullet work of one frame of `steps` fixed steps of `dt`.
    void frame(int steps, float dt);

    // How many sensor rays a car cast on average in the last frame.
    double raysPerCar() const { return cars_.empty() ? 0 : double(sensorRays_) / double(cars_.size()); }
    // Objects in the world.
    size_t objects() const { return world_.getNumCollisionObjects(); }

private:
    struct Entry {
        const btCollisionObject* source = nullptr;
        std::unique_ptr<btCollisionObject> object;
        uint64_t seen = 0;
    };
    struct Car {
        btCollisionObject* body = nullptr;
        btVector3 position, forward, up, sensor;
        float length = 0;
        int mask = 0;
    };
    struct PairFilter : btOverlapFilterCallback {
        bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
    };

    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_{&config_};
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &config_};
    PairFilter filter_;
    std::unordered_map<const btCollisionObject*, Entry> entries_;
    std::vector<Car> cars_;
    struct Wheel {
        btCollisionObject* body = nullptr;
        btVector3 from, to;
    };
    std::vector<Wheel> wheels_;
    uint64_t round_ = 0;
    size_t sensorRays_ = 0;
    size_t touching_ = 0;
};

// A traffic vehicle that drives itself without physics: speed blended towards a target,
// moved along its heading, snapped to the ground, stopped by three sensor rays, turned towards
// its waypoint; it breaks down for 20 seconds when hit, may sound its horn when stopped, and
// removes itself far from the player.
#pragma once
#include "platform/audio/SoundSource.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/physics/Layers.h"

#include <vector>

class AIVehicle : public Component {
public:
    // Scene-configured (LookAt and distanceToDestroy also set by the spawn point).
    ObjectRef LookAt;
    int distanceToDestroy = 0;
    int maxVelocity = 0;
    ObjectRef sensorStartPosition;
    int ObjstacleLayer = 0;
    std::vector<ObjectRef> wheels;
    int mask = 0;

    // How long a hit vehicle stands as a free body before it drives on.
    static constexpr float BrokenSeconds = 20;

    int currentVelocity() const { return velocity; }
    int targetVelocity() const { return nextVelocity; }
    bool isBroken() const { return failed; }
    float sensorLength() const { return length; }
    // Sets the current speed (tests start a vehicle mid-drive with it).
    void setCurrentVelocity(int v) { velocity = v; }

    void CheckDistance();

    static void describe(ComponentType<AIVehicle>& type);

protected:
    void onStart() override;
    void onFrame() override;
    void onContact(Collider& other, const std::string& tag) override;

private:
    void move(float dt);
    void sense();
    void turn(float dt);
    Sequence Broken();

    int velocity = 0;
    int nextVelocity = 0;
    ObjectRef player;
    bool failed = false;
    float rotationDamping = 0;
    float length = 0;
    Ref<SoundSource> hornSound;
    Vec3 novaPosicao{0, 0, 0};
};

// Trigger zones and ray casts: entering, leaving (also by deactivation and destruction), layers;
// the layer collision matrix a scene sets.
#include "platform/physics/PhysicsWorld.h"

#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "support/EngineFixture.h"

namespace {

// Counts what a zone reports.
class ZoneProbe : public Component {
public:
    // Both counters run on for the whole test and nothing resets them, so the tests compare
    // running totals, not the events since the last step.
    int entered = 0, left = 0;
    std::string lastTag;
    void onZoneEnter(Collider&, const std::string& tag) override {
        ++entered;
        lastTag = tag;
    }
    void onZoneExit(Collider&, const std::string&) override { ++left; }
    // Left empty because the probe has no field a scene may set; the tests read its counters
    // straight from the object.
    static void describe(ComponentType<ZoneProbe>&) {}
};

// The zone is centred on the origin and reaches 2 m each way. The car starts at x = 20, its box
// from 19 to 21, so it is well outside. The road at y = -1 cuts right through the zone, which lets
// the first test show that a collider without a Rigidbody raises no event.
const char* const ZoneScene = R"({"objects": [
  {"id": "zone", "name": "Zone", "components": [{"kind": "BoxCollider", "isTrigger": true, "size": [4, 4, 4]}, {"kind": "ZoneProbe"}]},
  {"id": "car", "name": "Car", "tag": "Player", "position": [20, 0, 0],
   "components": [{"kind": "BoxCollider", "size": [2, 1, 4]}, {"kind": "Rigidbody", "isKinematic": true}]},
  {"id": "road", "name": "Road", "tag": "Pista", "position": [0, -1, 0], "components": [{"kind": "MeshCollider",
     "vertices": [[-50, 0, -50], [50, 0, -50], [50, 0, 50], [-50, 0, 50]], "triangles": [0, 1, 2, 0, 2, 3]}]}]})";

class PhysicsWorldTest : public EngineFixture {
protected:
    void SetUp() override {
        // The kind must be registered before the scene is loaded, because the scene text names
        // "ZoneProbe" as a component.
        ComponentRegistry::global().add<ZoneProbe>("ZoneProbe");
        loadScene("zones", ZoneScene);
        frames(3);
    }
    ZoneProbe& probe() { return component<ZoneProbe>("Zone"); }
};

TEST_F(PhysicsWorldTest, AMovedBodyEntersAndLeavesAZoneWithItsTag) {
    EXPECT_EQ(probe().entered, 0) << "the static road in the zone has no body, so no event";
    // At x = 1 the car's box covers 0 to 2, so it lies within the zone. Setting the position
    // changes the transform; the event is looked for after the frames that follow.
    object("Car").setPosition({1, 0, 0});
    frames(2);
    EXPECT_EQ(probe().entered, 1);
    EXPECT_EQ(probe().lastTag, "Player");
    object("Car").setPosition({20, 0, 0});
    frames(2);
    EXPECT_EQ(probe().left, 1);
}

TEST_F(PhysicsWorldTest, DeactivatingOrDestroyingTheBodyInsideCountsAsLeaving) {
    object("Car").setPosition({0, 0, 0});
    frames(2);
    ASSERT_EQ(probe().entered, 1);
    // No frame runs between this call and the check below it, so the exit has to be reported from
    // within setActive. Destruction further down is given one frame before its exit is expected.
    object("Car").setActive(false);
    EXPECT_EQ(probe().left, 1);
    // Coming back inside the zone counts as a fresh entry, which takes the total to 2 although the
    // car never moved.
    object("Car").setActive(true);
    frames(2);
    EXPECT_EQ(probe().entered, 2);
    engine->destroy(object("Car").ref());
    frames(1);
    EXPECT_EQ(probe().left, 2);
}

TEST_F(PhysicsWorldTest, AZoneSwitchedOffAndOnAgainComesBackAsItIsNow) {
    // Switched off, the zone keeps nothing inside; back on, it has the size and place it has
    // then, as often as it cycles (a traffic light's stop zone does so all the time).
    auto& zone = component<BoxCollider>("Zone");
    object("Car").setPosition({0, 0, 0});
    frames(2);
    ASSERT_EQ(probe().entered, 1);
    // One entry happened before the loop, so in cycle 0 the totals must be 1 left and 2 entered,
    // and in cycle 2 they are 3 and 4. The exit is checked before any frame runs, the new entry
    // after two.
    for (int cycle = 0; cycle < 3; ++cycle) {
        zone.setEnabled(false);
        EXPECT_EQ(probe().left, cycle + 1);
        frames(2);
        zone.setEnabled(true);
        frames(2);
        EXPECT_EQ(probe().entered, cycle + 2);
    }
    zone.setEnabled(false);
    // Around x = 40 the zone covers 38 to 42, while the car's box still covers -1 to 1. If
    // switching on restored the old place, the car would be counted a fifth time here.
    object("Zone").setPosition({40, 0, 0});
    zone.setEnabled(true);
    frames(2);
    EXPECT_EQ(probe().entered, 4) << "moved away while off";
    zone.setEnabled(false);
    // Half of 90 is 45, so the zone now spans x from -5 to 85 and takes in the car at 0. The size
    // is written while the zone is off, and enabling it must pick up the new value.
    zone.size = {90, 4, 4};
    zone.setEnabled(true);
    frames(2);
    EXPECT_EQ(probe().entered, 5) << "grown to reach the car while off";
}

TEST_F(PhysicsWorldTest, RaysHitTheRoadMeshAndHonourLayersAndTriggers) {
    RaycastHit hit;
    // At x = z = 10 the ray passes beside the zone and the car, so the road is the one thing below
    // it: from y = 5 down to y = -1 is 6 m.
    ASSERT_TRUE(physics::raycast(*engine, {10, 5, 10}, {0, -1, 0}, 50, &hit));
    EXPECT_NEAR(hit.distance, 6, 1e-4);
    EXPECT_EQ(hit.collider->tag(), "Pista");
    EXPECT_NEAR(hit.normal.y, 1, 1e-5);
    // A length of 5.5 m ends at y = -0.5, half a metre above the road.
    EXPECT_FALSE(physics::raycast(*engine, {10, 5, 10}, {0, -1, 0}, 5.5f)) << "beyond its length";
    // The mask used when none is passed leaves this layer out, so the road vanishes from the plain
    // ray but is still there for AllLayers. No frame is needed for the change to show.
    object("Road").setLayer(IgnoreRaycastLayer);
    EXPECT_FALSE(physics::raycast(*engine, {10, 5, 10}, {0, -1, 0}, 50));
    EXPECT_TRUE(physics::raycast(*engine, {10, 5, 10}, {0, -1, 0}, 50, nullptr, AllLayers));
    // From y = 5, 3 m reach down to y = 2, exactly the zone's top face and far short of the road.
    // The zone is therefore the one possible hit, and the last argument decides whether it counts.
    EXPECT_FALSE(physics::raycast(*engine, {0, 5, 0}, {0, -1, 0}, 3)) << "the trigger zone is skipped";
    EXPECT_TRUE(physics::raycast(*engine, {0, 5, 0}, {0, -1, 0}, 3, nullptr, AllLayers, true));
}

}  // namespace

namespace {

// Counts contacts and remembers the other side's tag.
class ContactProbe : public Component {
public:
    int contacts = 0;
    std::string lastTag;
    void onContact(Collider&, const std::string& tag) override {
        ++contacts;
        lastTag = tag;
    }
    static void describe(ComponentType<ContactProbe>&) {}
};

// The road lies at y = 0 and the car's shell, 1 m high around y = 0.5, just touches it. The shell
// is a child on layer 9 while the Rigidbody and the probe sit on the car itself, so contacts and
// hits have to be passed between the two. The wall's near face is at x = -9.5 and the zone covers
// z from 18 to 22.
const char* const BodyScene = R"({"objects": [
  {"id": "road", "name": "Road", "tag": "Pista", "components": [{"kind": "MeshCollider", "vertices": [[-50, 0, -50], [50, 0, -50], [50, 0, 50], [-50, 0, 50]],
     "triangles": [0, 1, 2, 0, 2, 3]}, {"kind": "ContactProbe"}]},
  {"id": "crate", "name": "Crate", "tag": "Caixa", "position": [0, 3, 0],
   "components": [{"kind": "BoxCollider"}, {"kind": "Rigidbody", "mass": 10}, {"kind": "ContactProbe"}]},
  {"id": "car", "name": "Car", "tag": "AI", "position": [10, 0.5, 0],
   "components": [{"kind": "Rigidbody", "isKinematic": true}, {"kind": "ContactProbe"}],
   "children": [{"id": "shell", "name": "Shell", "layer": 9, "components": [{"kind": "BoxCollider", "size": [2, 1, 4]}]},
                {"id": "wheel", "name": "Wheel", "position": [1, 0, 1.5], "components": [{"kind": "WheelCollider", "radius": 0.3, "suspensionDistance": 0.3}]}]},
  {"id": "zone", "name": "Zone", "position": [10, 0.5, 20], "components": [{"kind": "BoxCollider", "isTrigger": true, "size": [4, 4, 4]}, {"kind": "ZoneProbe"}]},
  {"id": "wall", "name": "Wall", "position": [-10, 1, 0], "components": [{"kind": "BoxCollider", "size": [1, 2, 10]}]}]})";

class PhysicsBodiesTest : public EngineFixture {
protected:
    void SetUp() override {
        ComponentRegistry::global().add<ZoneProbe>("ZoneProbe");
        ComponentRegistry::global().add<ContactProbe>("ContactProbe");
        loadScene("bodies", BodyScene);
    }
};

TEST_F(PhysicsBodiesTest, ADynamicBodyFallsRestsOnTheRoadAndReportsOneContact) {
    // Two seconds at the 60 frames per second that slide() further down counts with: time to fall
    // 2.5 m and settle, and then to lie still long enough for a repeated contact to show up in the
    // count.
    frames(120);
    const Vec3 p = object("Crate").position();
    EXPECT_NEAR(p.y, 0.5f, 0.05f) << "rests on the mesh, half its size above it";
    EXPECT_NEAR(p.x, 0.0f, 0.05f);
    EXPECT_NEAR(component<Rigidbody>("Crate").velocity().y, 0.0f, 0.05f);
    EXPECT_EQ(component<ContactProbe>("Crate").contacts, 1) << "staying in touch is not a new contact";
    EXPECT_EQ(component<ContactProbe>("Crate").lastTag, "Pista");
    // Both sides hear of the contact, even the road, which has no Rigidbody of its own.
    EXPECT_EQ(component<ContactProbe>("Road").contacts, 1);
    EXPECT_EQ(component<ContactProbe>("Car").contacts, 0) << "a kinematic body on the road makes no contact";
}

TEST_F(PhysicsBodiesTest, AKinematicBodyMovedByItsTransformMeetsZonesRaysAndTheWheelRay) {
    frames(2);
    RaycastHit hit;
    // The shell reaches from z = -2 to 2, so a ray from z = -10 meets it after 8 m. Its 20 m end
    // at z = 10, before the zone begins.
    EXPECT_TRUE(physics::raycast(*engine, {10, 0.5f, -10}, {0, 0, 1}, 20, &hit));
    EXPECT_NEAR(hit.distance, 8, 1e-3) << "the body's child collider, its near face at z = -2";
    EXPECT_EQ(hit.collider, object("Car/Shell").getComponent<Collider>());
    EXPECT_FALSE(physics::raycast(*engine, {10, 0.5f, -10}, {0, 0, 1}, 20, nullptr, ~layerBit(9))) << "the child's own layer counts";
    EXPECT_TRUE(component<WheelCollider>("Car/Wheel").isGrounded());
    EXPECT_NEAR(component<WheelCollider>("Car/Wheel").groundHit().distance, 0.5f, 1e-3) << "the car's own shell is skipped";

    // The body is moved through its transform, not by a velocity. Its shell then covers z from 18
    // to 22, inside the zone and beyond the end of the ray that hit it before.
    object("Car").setPosition({10, 0.5f, 20});
    frames(2);
    EXPECT_EQ(component<ZoneProbe>("Zone").entered, 1);
    EXPECT_FALSE(physics::raycast(*engine, {10, 0.5f, -10}, {0, 0, 1}, 20)) << "the ray sees the body where it went";

    // Lifting the car by 39.5 m takes it out of the zone, whose top is at y = 2.5, and leaves the
    // wheel far above the road.
    object("Car").setPosition({10, 40, 20});
    frames(2);
    EXPECT_EQ(component<ZoneProbe>("Zone").left, 1);
    EXPECT_FALSE(component<WheelCollider>("Car/Wheel").isGrounded());
}

TEST_F(PhysicsBodiesTest, ABodySetFreeFallsAndMeetsWhatItHits) {
    object("Car").setPosition({-8, 1.5f, 0});
    frames(2);
    EXPECT_EQ(component<ContactProbe>("Car").contacts, 0) << "kinematic against a wall: no contact";
    component<Rigidbody>("Car").isKinematic = false;
    // The shell's side is at x = -9 and the wall's face at -9.5, so at 5 m/s the gap closes in
    // about a tenth of a second. Without the wall, 30 frames would carry the car 2.5 m to about x
    // = -10.5, past the limit checked below.
    component<Rigidbody>("Car").setVelocity({-5, 0, 0});
    frames(30);
    // At least one, not exactly one: the body is also falling, and the road below it may add a
    // contact of its own.
    EXPECT_GE(component<ContactProbe>("Car").contacts, 1);
    EXPECT_GT(object("Car").position().x, -9.6f) << "the wall stops it";
    // The body may still be moving or falling at this moment. Turning kinematic must drop that
    // motion, so the position taken now has to hold for another 30 frames.
    component<Rigidbody>("Car").isKinematic = true;
    const Vec3 held = object("Car").position();
    frames(30);
    EXPECT_NEAR(glm::length(object("Car").position() - held), 0, 1e-4) << "kinematic again: stays where left";
}

TEST_F(PhysicsBodiesTest, SwitchingACollidersEnabledFlagTakesEffectAtOnce) {
    auto& wall = *object("Wall").getComponent<Collider>();
    EXPECT_TRUE(physics::raycast(*engine, {0, 1, 0}, {-1, 0, 0}, 20));
    // No frame runs between the switches and the rays, nor between loading and the first ray. The
    // ray cast must see the current flag, not the state of the last step.
    wall.setEnabled(false);
    EXPECT_FALSE(physics::raycast(*engine, {0, 1, 0}, {-1, 0, 0}, 20));
    wall.setEnabled(true);
    EXPECT_TRUE(physics::raycast(*engine, {0, 1, 0}, {-1, 0, 0}, 20));

    object("Car").setPosition({10, 0.5f, 20});
    frames(2);
    ASSERT_EQ(component<ZoneProbe>("Zone").entered, 1);
    // The switched-off collider belongs to a child of the body, yet the zone must report the exit
    // within this call. The two frames after it show that the body does not enter again without
    // its shape.
    object("Car/Shell").getComponent<Collider>()->setEnabled(false);
    EXPECT_EQ(component<ZoneProbe>("Zone").left, 1);
    frames(2);
    EXPECT_EQ(component<ZoneProbe>("Zone").entered, 1);
}

TEST_F(PhysicsBodiesTest, RaysFromInsideAColliderAndDegenerateRays) {
    frames(1);
    EXPECT_FALSE(physics::raycast(*engine, {10, 0.5f, 0}, {0, 0, 0}, 10)) << "no direction";
    EXPECT_FALSE(physics::raycast(*engine, {10, 5, 0}, {0, -1, 0}, 0)) << "no length";
    RaycastHit hit;
    // The shell's underside and the road both lie at y = 0, so a distance of 0.6 fits either of
    // them. The tag is what proves that the ray went through the shell it started in.
    ASSERT_TRUE(physics::raycast(*engine, {10, 0.6f, 0}, {0, -1, 0}, 50, &hit));
    EXPECT_EQ(hit.collider->tag(), "Pista") << "a ray that starts inside the car's shell does not hit it";
    EXPECT_NEAR(hit.distance, 0.6f, 1e-3);
    // An infinite length is accepted. This ray starts outside the shell, so it meets the top at y
    // = 1 after 4 m.
    EXPECT_TRUE(physics::raycast(*engine, {10, 5, 0}, {0, -1, 0}, INFINITY, &hit));
    EXPECT_NEAR(hit.distance, 4, 1e-3);
}

// Long boxes (a 4 km road, rotated or not) are met exactly where their faces are, from above,
// from the side and at any distance from their centre.
class PhysicsRaysTest : public EngineFixture {};

TEST_F(PhysicsRaysTest, RaysMeetLongBoxesExactlyAlongTheirWholeLength) {
    loadScene("long-road", R"({"objects": [
      {"id": "road", "name": "Road", "position": [0, -0.5, 1950], "components": [{"kind": "BoxCollider", "size": [400, 1, 4000]}]},
      {"id": "ramp", "name": "Ramp", "position": [1000, 0, 0], "rotation": [0, 30, 0], "components": [{"kind": "BoxCollider", "size": [2, 2, 3000]}]}]})");
    frames(1);
    RaycastHit hit;
    // The road runs from z = -50 to 3950 with its centre at 1950, so the samples lie up to 1999 m
    // from the centre and 1 m from the far end. The same goes for x = 199 with an edge at 200.
    // Each ray starts 0.4 m above the top and ends 0.25 m below it, which leaves little room for
    // an imprecise hit.
    for (const float z : {0.0f, 500.0f, 1200.0f, 2000.0f, 3000.0f, 3949.0f}) {
        SCOPED_TRACE(z);
        for (const float x : {0.0f, 3.0f, 199.0f}) {
            ASSERT_TRUE(physics::raycast(*engine, {x, 0.4f, z}, {0, -1, 0}, 0.65f, &hit));
            EXPECT_NEAR(hit.distance, 0.4f, 1e-4f);
            EXPECT_NEAR(hit.normal.y, 1, 1e-5f);
        }
    }
    EXPECT_FALSE(physics::raycast(*engine, {0, 0.4f, 3950.5f}, {0, -1, 0}, 0.65f)) << "past the end";
    // The rotated box's side face, 1 m from its axis, seen from 5 m away along its normal.
    const Vec3 side = math::euler(0, 30, 0) * math::Right;
    const Vec3 along = math::euler(0, 30, 0) * math::Forward;
    // 1400 m along a half length of 1500 is near the far end, where a small error in the angle
    // shifts the face most. Starting 6 m out from the axis leaves 5 m to the face, and the ray
    // runs along -side because side points outwards.
    const Vec3 from = Vec3(1000, 0, 0) + along * 1400.0f + side * 6.0f;
    ASSERT_TRUE(physics::raycast(*engine, from, -side, 10, &hit));
    EXPECT_NEAR(hit.distance, 5, 1e-3f);
    EXPECT_NEAR(glm::dot(hit.normal, side), 1, 1e-4f);
}

// Layers 9 and 11 never meet in this scene: two free bodies slide along +X into a gate on
// layer 11 with a zone on layer 11 right behind it, then into a wall on layer 12. "Rider" is
// on layer 9 itself, "Carrier" is on layer 0 with its shell (its only solid part) on layer 9.
const char* const GateScene = R"({"physics": {"ignoreCollisions": [[9, 11]]}, "objects": [
  {"id": "gate", "name": "Gate", "layer": 11, "position": [5, 0, 0], "components": [{"kind": "BoxCollider", "size": [0.5, 6, 20]}]},
  {"id": "gatezone", "name": "GateZone", "layer": 11, "position": [7, 0, 0],
   "components": [{"kind": "BoxCollider", "isTrigger": true, "size": [1, 6, 20]}, {"kind": "ZoneProbe"}]},
  {"id": "wall", "name": "Wall", "layer": 12, "position": [15, 0, 0], "components": [{"kind": "BoxCollider", "size": [0.5, 6, 20]}]},
  {"id": "rider", "name": "Rider", "layer": 9, "position": [0, 0, -4],
   "components": [{"kind": "BoxCollider"}, {"kind": "Rigidbody", "useGravity": false, "mass": 100}]},
  {"id": "carrier", "name": "Carrier", "position": [0, 0, 4], "components": [{"kind": "Rigidbody", "useGravity": false, "mass": 100}],
   "children": [{"id": "shell", "name": "Shell", "layer": 9, "components": [{"kind": "BoxCollider"}]}]}]})";

class LayerMatrixTest : public EngineFixture {
protected:
    void SetUp() override {
        ComponentRegistry::global().add<ZoneProbe>("ZoneProbe");
        loadScene("gate", GateScene);
    }
    // Pushes both bodies along +X for `seconds`.
    void slide(float seconds) {
        // Without gravity the bodies keep this speed until something stops them. At 10 m/s a slide
        // of 2 seconds could cover 20 m, past gate and wall; one of 1 second covers 10 m, past the
        // gate but short of the wall. Calling it again also restarts bodies that were stopped.
        for (const char* name : {"Rider", "Carrier"}) component<Rigidbody>(name).setVelocity({10, 0, 0});
        frames(int(seconds * 60));
    }
};

TEST_F(LayerMatrixTest, BodiesPassThroughAnIgnoredLayerAndStopAtAnyOther) {
    // The scene lists the pair once, as 9 and 11, and it must hold in both orders.
    ASSERT_FALSE(PhysicsWorld::of(*engine)->layersCollide(9, 11));
    ASSERT_FALSE(PhysicsWorld::of(*engine)->layersCollide(11, 9));
    EXPECT_TRUE(PhysicsWorld::of(*engine)->layersCollide(9, 12));
    slide(2);
    for (const char* name : {"Rider", "Carrier"}) {
        SCOPED_TRACE(name);
        const float x = object(name).position().x;
        // The gate ends at x = 5.25 and the wall begins at 14.75. A box half a metre deep on each
        // side thus comes to rest near 14.25, between the two limits.
        EXPECT_GT(x, 5.5f) << "through the gate";
        EXPECT_LT(x, 14.6f) << "stopped by the wall";
    }
    EXPECT_EQ(component<ZoneProbe>("GateZone").entered, 0) << "the zone on layer 11 does not see layer 9 either";
    EXPECT_TRUE(loggedErrors().empty());
}

TEST_F(LayerMatrixTest, RaysStillMeetTheIgnoredLayer) {
    frames(1);
    RaycastHit hit;
    // The ray starts inside the rider, which the mask leaves out. A ray has no layer of its own,
    // so the ignored pair does not touch it: it meets the gate's near face at 5 - 0.25 = 4.75, and
    // the trigger zone behind is not counted.
    ASSERT_TRUE(physics::raycast(*engine, {0, 0, -4}, {1, 0, 0}, 20, &hit, layerBit(11) | layerBit(12)));
    EXPECT_EQ(&hit.collider->object(), &object("Gate"));
    EXPECT_NEAR(hit.distance, 4.75f, 1e-3f);
}

TEST_F(LayerMatrixTest, ALayerChangedInPlayAndAMatrixChangeTakeEffectAtTheNextStep) {
    object("Rider").setLayer(0);
    // Passing false lifts the ban the scene set. Both bodies should now stop near x = 4.25, half a
    // metre before the gate's face: the rider as layer 0, the carrier through its shell on layer
    // 9.
    PhysicsWorld::of(*engine)->ignoreLayerCollision(9, 11, false);
    slide(1);
    EXPECT_LT(object("Rider").position().x, 4.8f) << "layer 0 meets the gate";
    EXPECT_LT(object("Carrier").position().x, 4.8f) << "the pair collides again";
    // This tells the two apart. The carrier's own object is on layer 0 as well, but its collider
    // is on layer 9, and the collider's layer decides: the rider passes and the carrier stays.
    PhysicsWorld::of(*engine)->ignoreLayerCollision(0, 11);
    slide(1);
    EXPECT_GT(object("Rider").position().x, 5.5f);
    EXPECT_LT(object("Carrier").position().x, 4.8f);
}

TEST_F(LayerMatrixTest, EachSceneStartsWithEverythingColliding) {
    // SetUp has already loaded a scene that ignores 9 and 11, so this second load shows that the
    // matrix does not carry over. The world is asked for anew each time, not kept from before the
    // load.
    loadScene("plain", R"({"objects": [{"id": "a", "name": "A"}]})");
    EXPECT_TRUE(PhysicsWorld::of(*engine)->layersCollide(9, 11));
    EXPECT_EQ(PhysicsWorld::of(*engine)->collisionMask(9), AllLayers);
    // A layer outside 0 to 31 gives an empty mask, while naming one in ignoreLayerCollision logs a
    // single error.
    EXPECT_EQ(PhysicsWorld::of(*engine)->collisionMask(32), 0u);
    PhysicsWorld::of(*engine)->ignoreLayerCollision(3, 40);
    ASSERT_EQ(loggedErrors().size(), 1u);
    EXPECT_NE(loggedErrors()[0].find("layers are 0 to 31"), std::string::npos);
}

TEST_F(LayerMatrixTest, BadPhysicsSettingsAreRefusedWithWhereAndWhat) {
    // Each case pairs a member of the scene with a part of the first error expected. The index
    // names the faulty entry: in [[9, 11], [9, 32]] the first pair is good, so entry 1 is blamed,
    // while in the flat [9, 11] the number 9 is itself entry 0 and no pair.
    const std::pair<const char*, const char*> cases[] = {
        {R"("physics": [])", "(scene): physics: must be an object"},
        {R"("physics": {"gravity": 1})", "(scene): physics.gravity: is not a physics setting"},
        {R"("physics": {"ignoreCollisions": [9, 11]})", "(scene): physics.ignoreCollisions[0]: must be a pair of layers"},
        {R"("physics": {"ignoreCollisions": [[9, 11], [9, 32]]})", "(scene): physics.ignoreCollisions[1]: must be a pair of layers"},
        {R"("physics": {"ignoreCollisions": [[-1, 2]]})", "physics.ignoreCollisions[0]: must be a pair of layers"},
        {R"("physics": {"ignoreCollisions": [[1, 2, 3]]})", "physics.ignoreCollisions[0]: must be a pair of layers"},
        {R"("physics": {"ignoreCollisions": [[1.5, 2]]})", "physics.ignoreCollisions[0]: must be a pair of layers"},
        {R"("physics": {"ignoreCollisions": {"9": 11}})", "physics.ignoreCollisions: must be an array of layer pairs"},
    };
    for (const auto& [physics, expected] : cases) {
        SCOPED_TRACE(physics);
        const auto errors = sceneErrors(std::string("{") + physics + R"(, "objects": []})");
        ASSERT_FALSE(errors.empty());
        EXPECT_NE(errors[0].find(expected), std::string::npos) << errors[0];
    }
    // Both ends of the range are allowed, and so is a layer paired with itself.
    EXPECT_TRUE(sceneErrors(R"({"physics": {"ignoreCollisions": [[0, 31], [5, 5]]}, "objects": []})").empty());
}

}  // namespace

namespace {

// A street of kerbs on layer 0 and a few things on layer 9 (a post, a kinematic car, a zone):
// a ray that only asks whether layer 9 is in the way must say what the full ray cast says.
std::string streetScene() {
    std::string objects;
    // Twenty kerbs stand on each side, 3 m apart: number 3 is at x = 3 * 3 - 30 = -21 on the side
    // z = -4, and number 23 is opposite it. The comma after each one is valid JSON because the
    // post always follows.
    for (int i = 0; i < 40; ++i)
        objects += R"({"id": "kerb)" + std::to_string(i) + R"(", "name": "Kerb)" + std::to_string(i) + R"(", "position": [)" +
                   std::to_string(i % 20 * 3 - 30) + ", 0.2, " + (i < 20 ? "-4" : "4") +
                   R"(], "components": [{"kind": "BoxCollider", "size": [2.5, 0.4, 0.5]}]},)";
    return R"({"objects": [)" + objects + R"(
  {"id": "post", "name": "Post", "layer": 9, "position": [5, 1, 0], "components": [{"kind": "BoxCollider", "size": [0.3, 2, 0.3]}]},
  {"id": "zone", "name": "Zone", "layer": 9, "position": [-12, 1, 0], "components": [{"kind": "BoxCollider", "isTrigger": true, "size": [3, 2, 3]}]},
  {"id": "car", "name": "Car", "position": [-20, 0.5, 1], "components": [{"kind": "Rigidbody", "isKinematic": true}],
   "children": [{"id": "shell", "name": "Shell", "layer": 9, "components": [{"kind": "BoxCollider", "size": [2, 1, 4]}]}]}]})";
}

class RayGroupTest : public EngineFixture {
protected:
    void SetUp() override {
        loadScene("street", streetScene());
        frames(2);
    }
    // Rays across the street from both kerbs, at several heights and angles; each asked as a
    // yes or no and as a full hit, which must agree.
    int agreeingHits(LayerMask mask, bool triggers = false) {
        int hits = 0;
        // The heights pick out different things: 0.1 m meets the kerbs, which are 0.4 m high, 0.5
        // m clears them but meets the car's shell, and 1.5 m passes over the shell but still meets
        // the post and the zone.
        for (float x = -34; x <= 34; x += 0.7f)
            for (float y : {0.1f, 0.5f, 1.5f})
                for (float dx : {-1.0f, 0.0f, 0.4f}) {
                    const Vec3 from(x, y, -6), dir(dx, 0, 1);
                    RaycastHit hit;
                    const bool full = physics::raycast(*engine, from, dir, 12, &hit, mask, triggers);
                    // Passing no hit is what makes this the yes or no question; the other
                    // arguments are the same as above, so a difference can come from nothing else.
                    const bool yes = physics::raycast(*engine, from, dir, 12, nullptr, mask, triggers);
                    EXPECT_EQ(full, yes) << "from " << x << ", " << y << " towards " << dx;
                    hits += full;
                }
        return hits;
    }
};

TEST_F(RayGroupTest, AYesOrNoRayOnAFewLayersSeesWhatTheFullRaySees) {
    const LayerMask cars = layerBit(9);
    // Layer 9 holds the post as well as the car's shell, so this count covers both.
    const int seen = agreeingHits(cars);
    EXPECT_GT(seen, 0);
    EXPECT_GT(agreeingHits(cars, true), seen) << "the zone, when triggers count";
    EXPECT_GT(agreeingHits(AllLayers), seen) << "the kerbs too";

    // Keeps z and the height, so the shell should be met as often as before. The rays start 0.7 m
    // apart, so another x could gain or lose a few hits without anything being wrong.
    object("Car").setPosition({20, 0.5f, 1});
    frames(1);
    EXPECT_EQ(agreeingHits(cars), seen) << "the car seen where it went";
    object("Kerb3").setLayer(9);
    EXPECT_GT(agreeingHits(cars), seen) << "a kerb moved to the layer, at once";
    // The zone stays on layer 9 to the end; the count can still reach 0 because triggers are left
    // out by default. The car's shell goes with its parent, and no frame runs before the rays are
    // cast.
    object("Post").getComponent<Collider>()->setEnabled(false);
    object("Car").setActive(false);
    object("Kerb3").setLayer(0);
    EXPECT_EQ(agreeingHits(cars), 0) << "nothing left on the layer";
}

}  // namespace

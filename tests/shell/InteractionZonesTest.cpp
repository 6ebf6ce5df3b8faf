// The interaction zones on one small scene: a tag-watching zone, a player-or-motorbike zone and
// a motorbike-only zone side by side, with bodies of each tag that drive in and out.
#include "shell/OffCanvas.h"
#include "shell/SelfDestroyScript.h"
#include "shell/chamarcanvas.h"
#include "shell/chamarcanvassemtag.h"
#include "platform/ui/Button.h"
#include "support/EngineFixture.h"

namespace {

// Zones at x = 0, 100 and 200; bodies wait far away at z = 50.
const char* const Zones = R"({"objects": [
  {"id": "tagged", "name": "Tagged", "components": [
     {"kind": "BoxCollider", "isTrigger": true, "size": [6, 6, 6]},
     {"kind": "chamarcanvas", "Canvas1": "tagged-panel", "nometag": "Player", "desativaracanvas": "tagged-close"}]},
  {"id": "either", "name": "Either", "position": [100, 0, 0], "components": [
     {"kind": "BoxCollider", "isTrigger": true, "size": [6, 6, 6]},
     {"kind": "chamarcanvassemtag", "Canvas1": "either-panel", "desativaracanvas": "either-close"}]},
  {"id": "moto-only", "name": "MotoOnly", "position": [200, 0, 0], "components": [
     {"kind": "BoxCollider", "isTrigger": true, "size": [6, 6, 6]}, {"kind": "OffCanvas", "Canvas1": "moto-panel"}]},
  {"id": "ui", "name": "UI", "children": [
     {"id": "tagged-panel", "name": "TaggedPanel", "active": false, "children": [
        {"id": "tagged-close", "name": "Close", "components": [{"kind": "Button"}]}]},
     {"id": "either-panel", "name": "EitherPanel", "active": false, "children": [
        {"id": "either-close", "name": "Close", "components": [{"kind": "Button"}]}]},
     {"id": "moto-panel", "name": "MotoPanel", "active": false}]},
  {"id": "walker", "name": "Walker", "tag": "Player", "position": [0, 0, 50],
   "components": [{"kind": "CapsuleCollider"}, {"kind": "Rigidbody", "isKinematic": true}]},
  {"id": "walker2", "name": "Walker2", "tag": "Player", "position": [0, 0, 60],
   "components": [{"kind": "CapsuleCollider"}, {"kind": "Rigidbody", "isKinematic": true}]},
  {"id": "moto", "name": "Moto", "tag": "Moto", "position": [0, 0, 70],
   "components": [{"kind": "BoxCollider"}, {"kind": "Rigidbody", "isKinematic": true}]},
  {"id": "traffic", "name": "Traffic", "tag": "AI", "position": [0, 0, 80],
   "components": [{"kind": "BoxCollider"}, {"kind": "Rigidbody", "isKinematic": true}]}]})";

// Each test starts from the Zones scene with the three zones empty and the three panels hidden.
// The trigger boxes are 6 units wide, so a zone at x = 100 spans 97 to 103 and a body put at one
// zone's centre is far from the others.
class InteractionZonesTest : public EngineFixture {
protected:
    void SetUp() override {
        loadScene("zones", Zones);
        frames(2);
    }
    // Puts a body inside the zone at `x`, or back where it waits, and lets the physics see it.
    void enter(const std::string& body, float x) {
        // Only x varies, since the three zones lie on the line y = 0, z = 0. The body jumps there
        // in one step and does not cross the other zones on the way.
        object(body).setPosition({x, 0, 0});
        frames(2);
    }
    void leave(const std::string& body) {
        // One spot serves for every body: z = 300 is beyond the waiting places at 50 to 80 and far
        // from all zones, whichever zone the body came from.
        object(body).setPosition({0, 0, 300});
        frames(2);
    }
    bool shown(const std::string& panel) { return object("UI/" + panel).activeSelf(); }
};

TEST_F(InteractionZonesTest, ThePanelShowsWhileTheWatchedTagIsInsideAndOtherTagsDoNothing) {
    // Traffic and Moto go in first, so a zone that reacted to any body would already show its
    // panel before the walker arrives.
    enter("Traffic", 0);
    enter("Moto", 0);
    EXPECT_FALSE(shown("TaggedPanel")) << "only the scene's tag opens it";
    enter("Walker", 0);
    EXPECT_TRUE(shown("TaggedPanel"));
    // The exits of the other tags matter as much as their entries: they must not clear the flag
    // that the walker set.
    leave("Traffic");
    leave("Moto");
    EXPECT_TRUE(shown("TaggedPanel"));
    leave("Walker");
    EXPECT_FALSE(shown("TaggedPanel"));
}

TEST_F(InteractionZonesTest, TheTagComparisonIsExact) {
    // The scene gave "Player" and the walker carries "Player", so only the case of the first
    // letter differs. The field is changed after loading, which works because the entry comes
    // later.
    component<chamarcanvas>("Tagged").nometag = "player";
    enter("Walker", 0);
    EXPECT_FALSE(shown("TaggedPanel"));
}

TEST_F(InteractionZonesTest, TheCloseButtonHidesThePanelUntilTheNextEntry) {
    enter("Walker", 0);
    ASSERT_TRUE(shown("TaggedPanel"));
    // The click clears the zone's flag but does not touch the panel, which follows the flag on the
    // next frame. That is why the panel is still shown right after the click and hidden one frame
    // later.
    ASSERT_TRUE(object("UI/TaggedPanel/Close").getComponent<Button>()->click());
    EXPECT_TRUE(shown("TaggedPanel")) << "hidden by the next frame hook";
    frames(1);
    EXPECT_FALSE(shown("TaggedPanel"));
    // Half a second of frames with the walker standing still: staying inside must not set the flag
    // again, only a new entry does.
    frames(30);
    EXPECT_FALSE(shown("TaggedPanel")) << "still inside, but closed";
    leave("Walker");
    enter("Walker", 0);
    EXPECT_TRUE(shown("TaggedPanel"));
    // Called directly, the operation has the same effect as the button: the flag drops now and the
    // panel hides on the next frame, with the walker still inside.
    component<chamarcanvas>("Tagged").todentrofalse();
    frames(1);
    EXPECT_FALSE(shown("TaggedPanel"));
}

TEST_F(InteractionZonesTest, LeavingOneOfTwoWatchedCollidersHidesThePanel) {
    enter("Walker", 0);
    enter("Walker2", 0);
    // Walker2 is still at x = 0 here. Both entries set the same flag, so the first exit clears it
    // for both of them.
    leave("Walker");
    EXPECT_FALSE(shown("TaggedPanel")) << "a flag, not a count";
}

TEST_F(InteractionZonesTest, PlayerOrMotorbikeKeepsThePanelUntilBothLeftOrItIsClosed) {
    enter("Walker", 100);
    enter("Moto", 100);
    // This zone keeps one flag for the player and one for the motorbike, and the panel shows while
    // either is set. Walker's exit clears only the first, so Moto still holds the panel open.
    leave("Walker");
    EXPECT_TRUE(shown("EitherPanel"));
    leave("Moto");
    EXPECT_FALSE(shown("EitherPanel"));

    enter("Walker", 100);
    enter("Moto", 100);
    // Traffic has neither watched tag. It stays inside through the close below, so the panel must
    // hide with all three bodies still in the zone.
    enter("Traffic", 100);
    ASSERT_TRUE(shown("EitherPanel"));
    object("UI/EitherPanel/Close").getComponent<Button>()->click();
    frames(1);
    EXPECT_FALSE(shown("EitherPanel")) << "the close button clears both flags";
}

TEST_F(InteractionZonesTest, TheMotorbikeOnlyZoneIgnoresThePlayerOnFoot) {
    enter("Walker", 200);
    EXPECT_FALSE(shown("MotoPanel"));
    enter("Moto", 200);
    EXPECT_TRUE(shown("MotoPanel"));
    // Deactivating the body moves nothing, so the panel can hide only if the zone counts a
    // vanished body as gone.
    object("Moto").setActive(false);  // put away inside the zone: that is leaving
    frames(1);
    EXPECT_FALSE(shown("MotoPanel"));
}

// A job hides its zone while the player stands in it (accepting at the job board) and shows it
// again far away: the zone must not open its panel there for someone who left long ago.
TEST_F(InteractionZonesTest, AZoneSwitchedOffWhileOccupiedForgetsItAndLearnsAgainOnReturn) {
    for (const char* zone : {"Tagged", "Either"}) {
        SCOPED_TRACE(zone);
        // The Tagged zone lies at x = 0 and the Either zone at x = 100, and the panel names are
        // the zone names plus "Panel", so one loop body covers both components.
        const float x = std::string(zone) == "Tagged" ? 0 : 100;
        const std::string panel = std::string(zone) + "Panel";
        enter("Walker", x);
        ASSERT_TRUE(shown(panel));
        object(zone).setActive(false);
        // The walker goes away while the zone is off. A flag kept from before the switch would
        // open the panel when the zone returns.
        leave("Walker");
        object(zone).setActive(true);
        frames(2);
        EXPECT_FALSE(shown(panel)) << "nobody is inside now";
        object(zone).setActive(false);
        // The reverse order: the walker arrives while the zone is off, so there is no fresh
        // movement when it comes back on and the zone has to notice a body already inside.
        enter("Walker", x);
        object(zone).setActive(true);
        frames(2);
        EXPECT_TRUE(shown(panel)) << "whoever is inside when it comes back opens it";
        // Takes the walker out again so that the next zone in the loop starts empty.
        leave("Walker");
    }
}

// The zone flags are scene fields too: a scene may start a zone as occupied, and a scene that
// says nothing starts it empty.
TEST_F(InteractionZonesTest, AFlagTheSceneSetsShowsThePanelOnTheFirstFrame) {
    struct Case {
        const char* name;
        const char* zone;  // the zone's component, with the flags the scene gives
        bool shown;
    };
    const Case cases[] = {
        {"chamarcanvas without ToDentro starts closed",
         R"({"kind": "chamarcanvas", "Canvas1": "panel", "nometag": "Player", "desativaracanvas": "close"})", false},
        {"chamarcanvas with ToDentro true starts open",
         R"({"kind": "chamarcanvas", "ToDentro": true, "Canvas1": "panel", "nometag": "Player", "desativaracanvas": "close"})", true},
        {"chamarcanvassemtag without flags starts closed",
         R"({"kind": "chamarcanvassemtag", "Canvas1": "panel", "desativaracanvas": "close"})", false},
        {"chamarcanvassemtag with todentromoto true starts open",
         R"({"kind": "chamarcanvassemtag", "todentromoto": true, "Canvas1": "panel", "desativaracanvas": "close"})", true},
        {"chamarcanvassemtag with ToDentroplayer true starts open",
         R"({"kind": "chamarcanvassemtag", "ToDentroplayer": true, "Canvas1": "panel", "desativaracanvas": "close"})", true},
        {"chamarcanvassemtag with both flags false starts closed",
         R"({"kind": "chamarcanvassemtag", "ToDentroplayer": false, "todentromoto": false, "Canvas1": "panel", "desativaracanvas": "close"})",
         false},
        {"OffCanvas without ToDentro starts closed", R"({"kind": "OffCanvas", "Canvas1": "panel"})", false},
        {"OffCanvas with ToDentro true starts open", R"({"kind": "OffCanvas", "ToDentro": true, "Canvas1": "panel"})", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The text before c.zone ends with a comma, so each case must be exactly one component
        // object. The scene holds no bodies, so an open panel can come only from the flag in the
        // scene text.
        loadScene(c.name, std::string(R"({"objects": [
          {"id": "zone", "name": "Zone", "components": [{"kind": "BoxCollider", "isTrigger": true}, )") +
                              c.zone + R"(]},
          {"id": "panel", "name": "Panel", "active": false, "children": [
             {"id": "close", "name": "Close", "components": [{"kind": "Button"}]}]}]})");
        frames(1);
        EXPECT_EQ(object("Panel").activeSelf(), c.shown);
    }
}

TEST_F(InteractionZonesTest, ASelfDestroyingObjectGoesThreeSecondsAfterItStarts) {
    // Moves the clock on to about one second first, so a lifetime counted from time zero instead
    // of from the object's start would fail the check below.
    frames(60);
    SceneObject& spark = engine->createObject("Spark");
    spark.addComponent<SelfDestroyScript>();
    // The ref turns false once the object is destroyed, whereas the plain reference `spark` must
    // not be used after that.
    const ObjectRef ref = spark.ref();
    frames(1);  // starts here
    const double started = engine->time().time;
    while (ref && engine->time().time < started + 4) frames(1);
    // The loop above gives up after four seconds, so an object that never goes fails here instead
    // of hanging the test.
    EXPECT_FALSE(ref);
    // The object can only go on a frame boundary, so the measured time may miss the lifetime by a
    // frame. The tolerance is one and a half frames, 0.025 s.
    EXPECT_NEAR(engine->time().time - started, SelfDestroyScript::LifetimeSeconds, 1.5 / 60);
}

}  // namespace

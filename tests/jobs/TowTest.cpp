// The five tow menus on the jobs scene: each tow lands exactly on its place and charges exactly
// its fee, even below zero; the holding menu keeps the player at its place every frame.
#include "JobsScene.h"
#include "jobs/guinchar.h"
#include "jobs/guincho.h"
#include "jobs/guincho2.h"
#include "jobs/guincholocal.h"
#include "jobs/guinchomoto.h"
#include "state/DataGame.h"

namespace {

// Operations are run by name on a component found by its kind, so these tests also depend on each
// menu answering to exactly these strings. Each test then compares the player with the place
// object in the scene or with literal values.
class TowTest : public JobsSceneTest {
protected:
    // An ASSERT in a helper returns from the helper alone: the calling test goes on to its own
    // checks. The first one must come before the component is dereferenced.
    void call(const std::string& path, const char* kind, const std::string& op) {
        Component* c = object(path).getComponentByKind(kind);
        ASSERT_TRUE(c) << kind;
        ASSERT_TRUE(engine->callOperation(*c, op)) << op;
    }
    // All three angles are non-zero and the position belongs to no place in these tests, so a tow
    // that moves nothing or leaves some of the old tilt behind fails. The same position serves
    // below as proof that a player was not moved.
    void scramblePlayer() {
        object("Player").setPosition({1234, 5, -77});
        object("Player").setEulerAngles({15, 250, 40});
    }
};

TEST_F(TowTest, EachLocalPlaceMovesExactlyThereAndChargesItsOwnFeeOnce) {
    DataGame::Result = 50;
    float expected = 50;
    for (int n = 0; n < 9; ++n) {
        scramblePlayer();
        const std::string place = "Tow/Local/Local" + std::to_string(n);
        call("Player", "guincholocal", "destino" + std::to_string(n));
        // The fees climb by 100 per place: 50 becomes -50 after destino0, -250 after destino1 and
        // -4450 after destino8. The money is not reset between places, so a fee charged twice
        // fails at the place that charged it.
        expected -= float(100 * (n + 1));
        EXPECT_EQ(DataGame::Result, expected) << "destino" << n;
        expectSamePlace(at("Player"), at(place));
        expectSameRotation(heading("Player"), heading(place));
    }
    EXPECT_LT(DataGame::Result, 0);
}

// A place removed from the scene cannot be reached: the player stays and pays nothing.
TEST_F(TowTest, ATowToAPlaceThatIsGoneChargesNothing) {
    DataGame::Result = 50;
    engine->destroy(object("Tow/Local/Local2").ref());
    engine->destroy(object("Tow/Station").ref());
    // The frame runs before the player is scrambled, so the position checked below can be changed
    // by the two tows alone.
    frames(1);
    scramblePlayer();
    call("Player", "guincholocal", "destino2");
    call("UI/TowMoto", "guinchomoto", "irposto");
    EXPECT_EQ(DataGame::Result, 50);
    expectSamePlace(at("Player"), {1234, 5, -77});
    EXPECT_EQ(loggedErrors().size(), 2u) << "each failed tow is a logged error";
}

TEST_F(TowTest, TheFixedPlacesSetTheHeadingFromTheirAnglesAloneInZXYOrder) {
    struct Case {
        const char* op;
        Vec3 position, euler;
        float fee;
    };
    // The expected values are literals because these places are not read from scene objects.
    // Setemprego is the row with all three angles non-zero, and its fee has a fraction: 100 -
    // 750.5 must leave exactly -650.5, without rounding.
    const Case cases[] = {
        {"Setguinchar", {5, 0, -40}, {0, 90, 0}, 500},
        {"Setemprego", {60, 1, -40}, {10, 180, 5}, 750.5f},
        {"Setgasolina", {-60, 0, -45}, {0, 270, 30}, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.op);
        DataGame::Result = 100;
        // A fresh tilt before each row makes a rotation that is combined with the old one, instead
        // of replacing it, miss the expected heading.
        scramblePlayer();
        call("Player", "guincho", c.op);
        expectSamePlace(at("Player"), c.position);
        // About z, then x, then y: y turns last, in the world frame.
        const Quat zxy = glm::angleAxis(glm::radians(c.euler.y), math::Up) * glm::angleAxis(glm::radians(c.euler.x), math::Right) *
                         glm::angleAxis(glm::radians(c.euler.z), math::Forward);
        expectSameRotation(heading("Player"), zxy);
        EXPECT_EQ(DataGame::Result, 100 - c.fee);
    }
}

TEST_F(TowTest, TheFreeMenuRemembersAndMovesWithoutAFee) {
    DataGame::Result = -3;
    // Counting down means that the first value read back is 4 and the last one has to change from
    // 1 to 0, so a field that merely starts at 0 cannot pass.
    for (int n = 4; n >= 0; --n) {
        scramblePlayer();
        call("UI/TowFree", "guincho2", "destino" + std::to_string(n));
        EXPECT_EQ(component<guincho2>("UI/TowFree").destino, n);
        expectSamePlace(at("Player"), at("Tow/Free/Free" + std::to_string(n)));
        expectSameRotation(heading("Player"), heading("Tow/Free/Free" + std::to_string(n)));
    }
    EXPECT_EQ(DataGame::Result, -3);
}

TEST_F(TowTest, TheHoldingMenuKeepsThePlayerAtItsPlaceEveryFrameWhileItRuns) {
    object("UI/TowHold").setActive(true);
    frames(1);
    // Before any choice the starting place holds; a choice moves the hold on the next frame.
    expectSamePlace(at("Player"), at("Tow/Hold/Hold0"));
    // The operation stores the choice and does not move the player itself, which is why the check
    // right after it still finds Hold0.
    call("UI/TowHold", "guinchar", "destino3");
    expectSamePlace(at("Player"), at("Tow/Hold/Hold0"));
    for (int i = 0; i < 3; ++i) {
        // Displacing the player before every frame shows that the hold is applied again each time;
        // a single move after the choice would pass once and then fail.
        scramblePlayer();
        frames(1);
        expectSamePlace(at("Player"), at("Tow/Hold/Hold3"));
        expectSameRotation(heading("Player"), heading("Tow/Hold/Hold3"));
    }
    object("UI/TowHold").setActive(false);
    scramblePlayer();
    frames(1);
    expectSamePlace(at("Player"), {1234, 5, -77});
    // The money is not set in this test, so it relies on a starting value of 0 and shows that
    // neither choosing nor holding charges.
    EXPECT_EQ(DataGame::Result, 0);
}

TEST_F(TowTest, TheMotorbikeMenuChargesTwoHundredFiftyForEitherPlace) {
    for (const auto& [op, place] : {std::pair{"irposto", "Tow/Station"}, std::pair{"ircasa", "Tow/Home"}}) {
        // The money is put back for each place, so both passes must go from 100 to -150 on their
        // own.
        DataGame::Result = 100;
        scramblePlayer();
        call("UI/TowMoto", "guinchomoto", op);
        EXPECT_EQ(DataGame::Result, -150) << op;
        expectSamePlace(at("Player"), at(place));
        expectSameRotation(heading("Player"), heading(place));
    }
}

}  // namespace

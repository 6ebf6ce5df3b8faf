// The motorbike workshop on the workshop scene: stored at each press, restored at start, a
// stored index above a lowered maximum, one beyond the parts, separate keys per motorbike,
// and a scene with no motorbike.
#include "workshop/oficinamoto.h"

#include "workshop/WorkshopFixture.h"

namespace {

// Presses the motorbike workshop's buttons and checks both the stored index and the variants shown
// on the motorbike. Each press writes the index under the key named by the motorbike's own record,
// and the start reads it back from there. The stored index and the shown variant can differ: one
// beyond the parts is kept in the store while variant 0 is shown.
class oficinamotoTest : public WorkshopFixture {
protected:
    oficinamoto& shop() { return component<oficinamoto>("Garage/MotoShop"); }
    pecasmoto& moto() { return component<pecasmoto>("Moto"); }
    // The tail variants that are shown.
    std::vector<int> shownTails() {
        // Collects all shown tails rather than the first, so that two shown at once, or none, fail
        // the comparison.
        std::vector<int> out;
        for (int i = 0; i < 4; ++i)
            if (active("Moto/Tail/Tail" + std::to_string(i))) out.push_back(i);
        return out;
    }
};

TEST_F(oficinamotoTest, EachPressIsStoredAtOnceAndEveryKindIsRestoredAtStart) {
    frames(1);
    EXPECT_EQ(shownTails(), std::vector<int>{0});
    for (const char* kind : {"Tail", "Exhaust", "Mirrors", "FrontBar", "RearBar"}) {
        EXPECT_FALSE(active(std::string("UI/MotoWorkshop/") + kind + "/Previous")) << kind;
        EXPECT_TRUE(active(std::string("UI/MotoWorkshop/") + kind + "/Next")) << kind;
    }
    click("UI/MotoWorkshop/Tail/Next");
    EXPECT_EQ(store->getInt("MotoRabeta"), 1) << "stored by the press itself, before any frame";
    EXPECT_EQ(shownTails(), std::vector<int>{1});
    click("UI/MotoWorkshop/Exhaust/Next");
    click("UI/MotoWorkshop/Mirrors/Next");
    click("UI/MotoWorkshop/Mirrors/Next");
    click("UI/MotoWorkshop/FrontBar/Next");
    click("UI/MotoWorkshop/RearBar/Next");
    click("UI/MotoWorkshop/RearBar/Next");
    frames(1);

    // The store outlives the restart while the scene is loaded afresh, so the variants checked
    // below can only come from the stored indices.
    restart();
    SetUp();
    frames(1);
    EXPECT_EQ(shownTails(), std::vector<int>{1});
    EXPECT_TRUE(active("Moto/Exhaust/Exhaust1"));
    EXPECT_TRUE(active("Moto/Mirrors/Mirror2"));
    EXPECT_FALSE(active("Moto/Mirrors/Mirror0"));
    EXPECT_TRUE(active("Moto/FrontBar/FrontBar1"));
    EXPECT_TRUE(active("Moto/RearBar/RearBar2"));
    EXPECT_FALSE(active("UI/MotoWorkshop/RearBar/Next")) << "the rear bar is at its last variant";
    EXPECT_TRUE(active("UI/MotoWorkshop/RearBar/Previous"));
    EXPECT_EQ(DataGame::Result, 0) << "the workshop is free";
}

TEST_F(oficinamotoTest, AStoredIndexAboveALoweredMaximumShowsNextAndPressingItChangesNothing) {
    store->setInt("MotoRabeta", 3);
    shop().maximorabeta = 1;  // lowered in the scene after the choice was saved
    frames(1);
    EXPECT_EQ(shownTails(), std::vector<int>{3});
    ASSERT_TRUE(active("UI/MotoWorkshop/Tail/Next"));
    // Next steps only from below the maximum, and 3 is not below 1, so the index stays. Previous
    // has no such limit and goes from 3 to 2.
    click("UI/MotoWorkshop/Tail/Next");
    EXPECT_EQ(store->getInt("MotoRabeta"), 3);
    EXPECT_EQ(shownTails(), std::vector<int>{3});
    click("UI/MotoWorkshop/Tail/Previous");
    EXPECT_EQ(store->getInt("MotoRabeta"), 2);
}

TEST_F(oficinamotoTest, AStoredIndexBeyondTheMotorbikesPartsShowsVariantZero) {
    store->setInt("MotoRabeta", 9);
    store->setInt("MotoDescarga", -4);
    frames(2);
    EXPECT_EQ(shownTails(), std::vector<int>{0});
    EXPECT_TRUE(active("Moto/Exhaust/Exhaust0"));
    EXPECT_FALSE(active("Moto/Exhaust/Exhaust1"));
    EXPECT_EQ(store->getInt("MotoRabeta"), 9) << "nothing is stored until the player presses a button";
    EXPECT_TRUE(loggedErrors().empty());
    // Paging goes on from the stored 9 and not from the variant 0 on show, so one step back stores
    // 8.
    click("UI/MotoWorkshop/Tail/Previous");
    EXPECT_EQ(store->getInt("MotoRabeta"), 8);
}

TEST_F(oficinamotoTest, MaximaBeyondTheMotorbikesPartsAreLoggedAtStart) {
    shop().maximoretrovisor = 5;
    frames(1);
    ASSERT_EQ(loggedWarnings().size(), 1u);
    EXPECT_NE(loggedWarnings()[0].find("Garage/MotoShop: oficinamoto: pages up to variant 5 but Moto has 3 retrovisores"),
              std::string::npos)
        << loggedWarnings()[0];
    // Three mirrors are variants 0 to 2, but paging follows the maximum of 5. Four presses store
    // 4, which has no part, so Mirror0 is shown.
    clickTimes("UI/MotoWorkshop/Mirrors/Next", 4);
    EXPECT_EQ(store->getInt("MotoRetrovisor"), 4);
    EXPECT_TRUE(active("Moto/Mirrors/Mirror0"));
}

TEST_F(oficinamotoTest, TwoMotorbikesWithTheirOwnKeysKeepSeparateChoices) {
    frames(1);
    click("UI/MotoWorkshop/Tail/Next");

    // Another scene's motorbike names its own keys.
    restart();
    SetUp();
    // Must be renamed before the first frame, because the start reads the choice under the key the
    // record then names. The new key holds nothing yet, so tail 0 is shown although MotoRabeta
    // holds 1.
    moto().rabetas = "Moto2Rabeta";
    frames(1);
    EXPECT_EQ(shownTails(), std::vector<int>{0});
    clickTimes("UI/MotoWorkshop/Tail/Next", 2);
    EXPECT_EQ(store->getInt("Moto2Rabeta"), 2);
    EXPECT_EQ(store->getInt("MotoRabeta"), 1);
}

TEST_F(oficinamotoTest, WithNoMotorbikeInTheSceneTheWorkshopLogsOneLineAndDoesNothing) {
    // The motorbike is looked for among active objects, so switching it off is the same as having
    // none.
    object("Moto").setActive(false);
    frames(3);
    ASSERT_EQ(loggedErrors().size(), 1u);
    EXPECT_NE(loggedErrors()[0].find("workshop: Garage/MotoShop: oficinamoto: no pecasmoto among the scene's active objects"),
              std::string::npos)
        << loggedErrors()[0];
    click("UI/MotoWorkshop/Tail/Next");
    EXPECT_FALSE(store->hasKey("MotoRabeta"));
    EXPECT_EQ(loggedErrors().size(), 1u);
}

}  // namespace

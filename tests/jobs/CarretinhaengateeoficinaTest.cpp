// The leisure trailer on the jobs scene: paging the load kinds, hitching to the current car,
// the customising view, the hitch zone during a freight job, and no car picked yet.
#include "jobs/Carretinhaengateeoficina.h"

#include "JobsScene.h"
#include "jobs/Trabalho.h"
#include "showroom/SelectionCar.h"

namespace {

// The tests call the trailer component's methods directly and read the result from the objects'
// active flags. The static SelectionCar::carroatual decides which car a call works on, so each
// test sets it first, except the last, which needs it at -1. Two more static flags carry state:
// one tells that the leisure trailer is hitched, the other that a freight job has its own. The
// selected load kind lives in the component and carries over from one call to the next.
class CarretinhaengateeoficinaTest : public JobsSceneTest {
protected:
    Carretinhaengateeoficina& trailer() { return component<Carretinhaengateeoficina>("Workshop"); }
    std::string car(int i, const std::string& part) { return "Cars/Car" + std::to_string(i) + "/" + part; }
    // The loads shown on car i's trailer (own flags), as "012" digits.
    std::string loadsOn(int i) {
        std::string s;
        // Paging changes a load while the trailer above it is still hidden, so the load's own flag
        // is read here; active() would report nothing until the car is hitched.
        for (int k = 0; k < 3; ++k)
            if (shown(car(i, "Trailer/Load" + std::to_string(k)))) s += char('0' + k);
        return s;
    }
    std::string previews() {
        std::string s;
        for (int k = 0; k < 4; ++k)
            if (shown("Workshop/Previews/Kind" + std::to_string(k))) s += char('0' + k);
        return s;
    }
};

TEST_F(CarretinhaengateeoficinaTest, PagingStopsAtBothEndsAndAlwaysRefreshesTheCarsLoad) {
    SelectionCar::carroatual = 5;
    struct Step {
        void (Carretinhaengateeoficina::*op)();
        int kind;
        const char* onCar;
    };
    // The steps run on one component and build on each other: the kind goes 0, 0, 1, 2, 3, 3, 2,
    // so reordering them changes the expected values.
    const Step steps[] = {
        {&Carretinhaengateeoficina::Anterior, 0, "0"},  // at kind 0: unchanged, still refreshed
        {&Carretinhaengateeoficina::Proximo, 1, "1"},  {&Carretinhaengateeoficina::Proximo, 2, "2"},
        {&Carretinhaengateeoficina::Proximo, 3, ""},  // kinds above 2 have no load on the car
        {&Carretinhaengateeoficina::Proximo, 3, ""},  // the last kind: unchanged
        {&Carretinhaengateeoficina::Anterior, 2, "2"},
    };
    for (const Step& s : steps) {
        (trailer().*s.op)();
        frames(1);
        EXPECT_EQ(trailer().indexcargas, s.kind);
        EXPECT_EQ(loadsOn(5), s.onCar) << "kind " << s.kind;
        EXPECT_EQ(previews(), std::to_string(s.kind)) << "exactly the selected preview shows";
    }
    EXPECT_FALSE(shown(car(5, "Trailer"))) << "paging does not hitch";
}

TEST_F(CarretinhaengateeoficinaTest, HitchAndUnhitchActOnTheCarCurrentAtTheCall) {
    SelectionCar::carroatual = 3;
    // One step from kind 0 selects kind 1, which is why Load1 is the load expected on car 3 below.
    trailer().Proximo();
    trailer().Engatar();
    EXPECT_TRUE(Carretinhaengateeoficina::condicaocarretinhapasseio);
    EXPECT_FALSE(shown("Workshop/ShopTrailer"));
    // This needs both the trailer and its load switched on, since active() also takes the parents
    // into account.
    EXPECT_TRUE(active(car(3, "Trailer/Load1")));

    SelectionCar::carroatual = 4;
    // The car is looked up again at this call and not remembered from Engatar, so car 4 is the one
    // worked on, while the hitched flag and the shop trailer, which belong to no car, are still
    // reset.
    trailer().desengatar();
    EXPECT_FALSE(Carretinhaengateeoficina::condicaocarretinhapasseio);
    EXPECT_TRUE(shown("Workshop/ShopTrailer"));
    EXPECT_TRUE(active(car(3, "Trailer"))) << "the old car's trailer stays";
    EXPECT_EQ(loadsOn(4), "");
    EXPECT_EQ(loadsOn(3), "1");
}

TEST_F(CarretinhaengateeoficinaTest, CustomisingAndLeavingRestoreTheCarsCameraAndControls) {
    SelectionCar::carroatual = 7;
    trailer().Customizar();
    EXPECT_FALSE(shown(car(7, "Camera")));
    EXPECT_FALSE(shown(car(7, "Controls")));
    EXPECT_TRUE(shown("UI/Customise"));
    EXPECT_TRUE(shown("Workshop/Camera"));
    trailer().sairCustomizar();
    EXPECT_TRUE(shown(car(7, "Camera")));
    EXPECT_TRUE(shown(car(7, "Controls")));
    EXPECT_FALSE(shown("UI/Customise"));
    EXPECT_FALSE(shown("Workshop/Camera"));
}

// No job is started here: the static flag is set by hand, and a frame runs after each change
// before the zone is read. The test ends with the flag false again.
TEST_F(CarretinhaengateeoficinaTest, TheHitchZoneIsClosedWhileAFreightJobRuns) {
    Trabalho::condicaocarretinhatrabalho = true;
    frames(1);
    EXPECT_FALSE(shown("Zones/Hitch"));
    Trabalho::condicaocarretinhatrabalho = false;
    frames(1);
    EXPECT_TRUE(shown("Zones/Hitch"));
}

TEST_F(CarretinhaengateeoficinaTest, WithNoCarPickedEachOperationLeavesThePerCarObjectsAndSaysSoOnce) {
    // Other tests write 3, 4, 5 and 7 to this static, so the test goes no further unless it is
    // back at -1, the value for no car picked.
    ASSERT_EQ(SelectionCar::carroatual, -1);
    // Watching begins after SetUp has loaded the scene, so warnings from loading are not counted.
    watchWarnings();
    using Op = void (Carretinhaengateeoficina::*)();
    for (Op op :
         {&Carretinhaengateeoficina::Proximo, &Carretinhaengateeoficina::Anterior, &Carretinhaengateeoficina::Engatar,
          &Carretinhaengateeoficina::desengatar, &Carretinhaengateeoficina::Customizar, &Carretinhaengateeoficina::sairCustomizar}) {
        // Clearing before each call makes the expected single warning one per operation, not one
        // for the whole scene.
        warnings.clear();
        (trailer().*op)();
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find("no car has been picked yet"), std::string::npos) << warnings[0];
    }
    // All twelve cars are checked after the six operations, so a call that fell back to some other
    // car would show up here.
    for (int i = 0; i < 12; ++i) {
        EXPECT_FALSE(shown(car(i, "Trailer")));
        EXPECT_EQ(loadsOn(i), "");
        EXPECT_TRUE(shown(car(i, "Camera")));
    }
    // In the loop desengatar came after Engatar, so Engatar is called once more to leave its
    // effects in place for the checks.
    trailer().Engatar();
    EXPECT_TRUE(Carretinhaengateeoficina::condicaocarretinhapasseio) << "the steps without a car still happen";
    EXPECT_FALSE(shown("Workshop/ShopTrailer"));
    EXPECT_TRUE(loggedErrors().empty());
}

}  // namespace

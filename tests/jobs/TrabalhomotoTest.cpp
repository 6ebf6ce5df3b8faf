// The motorbike delivery job on the jobs scene: its draws, the paid loop, the backpacks and
// phone buttons, and cancelling from every state.
#include "jobs/Trabalhomoto.h"

#include "JobsScene.h"
#include "platform/ui/Button.h"
#include "state/DataGame.h"

#include <set>

namespace {

// The helpers turn drawn indices into scene paths, so positions are compared with the place
// objects and no coordinates are repeated here. The pick-up index is read from the class, the
// delivery index from the job instance.
class TrabalhomotoTest : public JobsSceneTest {
protected:
    Trabalhomoto& job() { return component<Trabalhomoto>("Jobs/Moto"); }
    bool enabled(const std::string& path) { return component<Button>(path).enabled(); }
    std::string pickUp(int i) { return "Places/Moto/PickUp" + std::to_string(i); }
    std::string place(int i) { return "Places/Moto/Place" + std::to_string(i); }
};

TEST_F(TrabalhomotoTest, PickUpsAreZeroOrOneAndDeliveryPlacesZeroToFortyNine) {
    std::set<int> pickUps, places;
    // With 2000 draws over 50 places each one is expected about 40 times, so a place that is
    // missing points to the range and not to bad luck.
    for (int i = 0; i < 2000; ++i) {
        job().buscartrabalho();
        pickUps.insert(Trabalhomoto::pickUpPlace());
        places.insert(job().deliveryPlace());
        expectSamePlace(at("Zones/MotoPickUp"), at(pickUp(Trabalhomoto::pickUpPlace())));
    }
    EXPECT_EQ(pickUps, (std::set<int>{0, 1}));
    EXPECT_EQ(places.size(), 50u);
    // A set is sorted, so rbegin gives the greatest value. Fifty different values ending at 49
    // leave no gap between 0 and 49.
    EXPECT_EQ(*places.rbegin(), 49);
    EXPECT_FALSE(shown("Zones/MotoPickUp")) << "looking up a job does not open the pick-up";
}

// No draw comes first, so both indices still hold their starting value of 0. The marker has to
// travel with whichever zone is open: first the pick-up, then the delivery.
TEST_F(TrabalhomotoTest, WithoutALookUpTheFirstRunGoesToPickUpZeroAndPlaceZero) {
    job().trabalharcelular();
    expectSamePlace(at("Zones/MotoPickUp"), at(pickUp(0)));
    expectSamePlace(at("Markers/Moto"), at(pickUp(0)));
    job().trabalhar();
    expectSamePlace(at("Zones/MotoDelivery"), at(place(0)));
    expectSamePlace(at("Markers/Moto"), at(place(0)));
}

TEST_F(TrabalhomotoTest, EachCompletionPaysOnceAndOpensTheNextPickUpAtOnce) {
    DataGame::Result = -1000;
    job().buscartrabalho();
    job().trabalharcelular();
    EXPECT_FALSE(enabled("UI/Phone/RideHailing"));
    EXPECT_FALSE(enabled("UI/Phone/GPS"));
    EXPECT_TRUE(active("UI/Phone/RideHailing")) << "disabled, not hidden";
    EXPECT_FALSE(active("UI/Phone/Deliveries"));
    for (int round = 1; round <= 20; ++round) {
        // The place is read before trabalhar and checked after it, which shows that picking up
        // uses the place already drawn and does not draw another.
        const int placeDrawn = job().deliveryPlace();
        job().trabalhar();
        EXPECT_TRUE(shown("Player/Walker/DeliveryBackpack"));
        EXPECT_FALSE(shown("Player/Rider/Backpack"));
        expectSamePlace(at("Zones/MotoDelivery"), at(place(placeDrawn)));
        EXPECT_FALSE(shown("Zones/MotoPickUp"));
        job().completarecontinuarentregando();
        // The expected sum is worked out from the start and not from the previous round, so one
        // double payment stays visible: -850 after round 1, 50 after round 7 and 2000 after round
        // 20.
        EXPECT_EQ(DataGame::Result, -1000.0f + 150.0f * float(round));
        EXPECT_FALSE(shown("Zones/MotoDelivery"));
        EXPECT_TRUE(shown("Zones/MotoPickUp"));
        EXPECT_TRUE(shown("Markers/Moto"));
        // The index is read after the completion, so it names the newly drawn pick-up, and both
        // zone and marker must have moved there.
        expectSamePlace(at("Zones/MotoPickUp"), at(pickUp(Trabalhomoto::pickUpPlace())));
        expectSamePlace(at("Markers/Moto"), at(pickUp(Trabalhomoto::pickUpPlace())));
    }
}

TEST_F(TrabalhomotoTest, CancellingFromEveryStateLeavesOffDutyWithTheOwnBackpackAsItWasWorn) {
    // The order follows the course of the job, because the comparisons below use it to run every
    // earlier step too: Delivering is 2, so it runs trabalharcelular and trabalhar but not the
    // completion.
    enum Until { OffDuty, ToFirstPickUp, Delivering, ToNextPickUp };
    for (const bool worn : {true, false})
        for (const Until until : {OffDuty, ToFirstPickUp, Delivering, ToNextPickUp}) {
            SCOPED_TRACE(std::string(worn ? "backpack worn" : "no backpack") + ", state " + std::to_string(until));
            // The backpacks are set before work starts, since the job hides them and a cancel has
            // to restore what was there. With worn false, a cancel that simply switches them on
            // fails.
            object("Player/Walker/Backpack").setActive(worn);
            object("Player/Rider/Backpack").setActive(worn);
            job().buscartrabalho();
            if (until >= ToFirstPickUp) job().trabalharcelular();
            if (until >= Delivering) job().trabalhar();
            if (until >= ToNextPickUp) job().completarecontinuarentregando();
            // For OffDuty this cancels a job that was not begun, which must give the same result
            // as the other states. All eight passes share one scene, so each starts from what the
            // previous cancel left.
            job().cancelartrabalho();
            for (const char* p : {"Zones/MotoPickUp", "Zones/MotoDelivery", "Markers/Moto", "Player/Walker/DeliveryBackpack",
                                  "Player/Rider/DeliveryBackpack"})
                EXPECT_FALSE(shown(p)) << p;
            EXPECT_EQ(shown("Player/Walker/Backpack"), worn);
            EXPECT_EQ(shown("Player/Rider/Backpack"), worn);
            EXPECT_TRUE(shown("UI/Phone/Deliveries"));
            EXPECT_TRUE(enabled("UI/Phone/RideHailing"));
            EXPECT_TRUE(enabled("UI/Phone/GPS"));
        }
}

}  // namespace

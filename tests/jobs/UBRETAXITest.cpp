// The ride-hailing job on the jobs scene: its draws, the single redraw of a drop-off at the
// pick-up, the paid loop, stopping, the phone buttons and the panels closing 0.2 s later.
#include "jobs/UBRETAXI.h"

#include "JobsScene.h"
#include "platform/core/Random.h"
#include "platform/ui/Button.h"
#include "state/DataGame.h"

#include <set>

namespace {

// The draws are random, so the helpers ask the job for its current indices and turn them into
// scene paths. The same passenger index names two figures, one waiting at the roadside and one
// riding with the player.
class UBRETAXITest : public JobsSceneTest {
protected:
    UBRETAXI& job() { return component<UBRETAXI>("Jobs/RideHailing"); }
    bool enabled(const std::string& path) { return component<Button>(path).enabled(); }
    std::string place(int i) { return "Places/Ride/Place" + std::to_string(i); }
    std::string waiting(int i) { return "People/Waiting" + std::to_string(i); }
    std::string riding(int i) { return "Player/Passengers/Passenger" + std::to_string(i); }
    // The waiting passenger, the zone and the marker must agree on one place. This holds after
    // starting work and again after each drop-off.
    void expectWaitingAtPickUp() {
        const std::string p = place(job().pickUpPlace());
        EXPECT_TRUE(shown(waiting(job().waitingPassenger())));
        EXPECT_TRUE(shown("Zones/RidePickUp"));
        expectSamePlace(at(waiting(job().waitingPassenger())), at(p));
        expectSameRotation(heading(waiting(job().waitingPassenger())), heading(p));
        expectSamePlace(at("Zones/RidePickUp"), at(p));
        expectSamePlace(at("Markers/Ride"), at(p));
    }
};

TEST_F(UBRETAXITest, PlacesRunFromZeroToFortyOneAndPassengersFromZeroToFive) {
    std::set<int> places, passengers;
    for (int i = 0; i < 3000; ++i) {
        job().buscartrabalho();
        job().trabalharcelular();
        // Pick-ups and drop-offs go into one set, giving 6000 draws over 42 places. The set
        // therefore proves their combined range, not that each kind reaches every place.
        places.insert(job().pickUpPlace());
        places.insert(job().dropOffPlace());
        passengers.insert(job().waitingPassenger());
        // Stopping ends the round, so the next one does not begin with a passenger still waiting.
        job().parardetrabalhar();
    }
    EXPECT_EQ(places.size(), 42u);
    EXPECT_EQ(*places.rbegin(), 41);
    EXPECT_EQ(passengers, (std::set<int>{0, 1, 2, 3, 4, 5}));
}

// The draws are replayed on a random source with the same seed: a drop-off equal to the
// pick-up is drawn once more, and that second draw stands even when it is equal again.
TEST_F(UBRETAXITest, ADropOffAtThePickUpIsRedrawnExactlyOnce) {
    int redrawn = 0, equalAgain = 0;
    for (uint64_t seed = 1; seed <= 6000; ++seed) {
        engine->random().seed(seed);
        Random replay(seed);
        // The passenger is drawn first. Its value is not needed, but the draw must be taken or the
        // replay would be one number behind for both places.
        replay.range(0, UBRETAXI::Passengers);
        const int pickUp = replay.range(0, UBRETAXI::Places);
        int dropOff = replay.range(0, UBRETAXI::Places);
        // For example, with pick-up 7 and drop-off 7, a second draw of 12 gives 12, while a second
        // draw of 7 is kept as 7.
        if (dropOff == pickUp) {
            ++redrawn;
            dropOff = replay.range(0, UBRETAXI::Places);
            if (dropOff == pickUp) ++equalAgain;
        }
        job().buscartrabalho();
        job().trabalharcelular();
        ASSERT_EQ(job().pickUpPlace(), pickUp) << "seed " << seed;
        ASSERT_EQ(job().dropOffPlace(), dropOff) << "seed " << seed;
        // Equal next numbers show that both sources have taken the same number of draws, which the
        // places alone cannot tell. The wide range makes a chance match about one in a billion.
        ASSERT_EQ(engine->random().range(0, 1 << 30), replay.range(0, 1 << 30)) << "seed " << seed << ": draws taken";
    }
    // About one drop-off in 42 equals the pick-up, so 6000 seeds should give some 143 redraws, and
    // about 3 of those are equal again. The two bounds keep the test from passing without having
    // met either case.
    EXPECT_GT(redrawn, 50);
    EXPECT_GT(equalAgain, 0) << "no seed drew the pick-up twice; widen the seeds";
}

TEST_F(UBRETAXITest, EachDropOffPaysOnceAndOffersTheNextPassengerInTheSameCall) {
    DataGame::Result = -100;
    job().buscartrabalho();
    job().trabalharcelular();
    EXPECT_FALSE(enabled("UI/Phone/GPS"));
    EXPECT_FALSE(enabled("UI/Phone/Deliveries")) << "the motorbike variant closes the delivery job";
    EXPECT_FALSE(active("UI/Phone/RideHailing"));
    for (int ride = 1; ride <= 15; ++ride) {
        expectWaitingAtPickUp();
        // The index is kept because entregaretrabalhar draws the next passenger, and the checks
        // after it are about the one who just got out.
        const int passenger = job().waitingPassenger();
        job().pegarcliente();
        EXPECT_FALSE(shown(waiting(passenger)));
        EXPECT_TRUE(shown(riding(passenger)));
        EXPECT_FALSE(shown("Zones/RidePickUp"));
        expectSamePlace(at("Zones/RideDropOff"), at(place(job().dropOffPlace())));
        expectSamePlace(at("Markers/Ride"), at(place(job().dropOffPlace())));
        EXPECT_EQ(DataGame::Result, -100.0f + 400.0f * float(ride - 1)) << "picking up pays nothing";
        job().entregaretrabalhar();
        // The amount is worked out from the start, so a ride paid twice cannot be hidden by the
        // next one: 300 after the first ride and 5900 after the fifteenth.
        EXPECT_EQ(DataGame::Result, -100.0f + 400.0f * float(ride));
        EXPECT_FALSE(shown(riding(passenger)));
        EXPECT_FALSE(shown("Zones/RideDropOff"));
    }
    // The top of the loop checks the offer made by the previous drop-off; this covers the offer
    // made by the last one.
    expectWaitingAtPickUp();
}

TEST_F(UBRETAXITest, StoppingHidesWhoeverIsWaitingOrRidingAndOpensThePhone) {
    job().buscartrabalho();
    job().trabalharcelular();
    const int first = job().waitingPassenger();
    job().parardetrabalhar();
    EXPECT_FALSE(shown(waiting(first)));

    // Work starts again without another buscartrabalho, and this time the stop comes with the
    // passenger on board. waitingPassenger still names that passenger after the pick-up.
    job().trabalharcelular();
    job().pegarcliente();
    const int carried = job().waitingPassenger();
    job().parardetrabalhar();
    EXPECT_FALSE(shown(riding(carried)));
    for (const char* p : {"Zones/RidePickUp", "Zones/RideDropOff", "Markers/Ride"}) EXPECT_FALSE(shown(p)) << p;
    EXPECT_TRUE(shown("UI/Phone/RideHailing"));
    EXPECT_TRUE(enabled("UI/Phone/GPS"));
    EXPECT_TRUE(enabled("UI/Phone/Deliveries"));
}

TEST_F(UBRETAXITest, TheCarVariantNeverTouchesTheDeliveryJobButton) {
    job().moto = false;
    // The button is put in the state opposite to what each step would set: disabled before a stop
    // that could enable it, then enabled before a start that could disable it. The closed GPS
    // button at the end shows that work really started.
    component<Button>("UI/Phone/Deliveries").setEnabled(false);
    job().trabalharcelular();
    job().parardetrabalhar();
    EXPECT_FALSE(enabled("UI/Phone/Deliveries"));
    component<Button>("UI/Phone/Deliveries").setEnabled(true);
    job().trabalharcelular();
    EXPECT_TRUE(enabled("UI/Phone/Deliveries"));
    EXPECT_FALSE(enabled("UI/Phone/GPS"));
}

TEST_F(UBRETAXITest, EachPanelClosesTwoTenthsOfASecondAfterItsOperationOncePerCall) {
    struct Case {
        const char* panel;
        void (UBRETAXI::*op)();
    };
    // Two operations share the drop-off panel, so each is run through the whole timeline
    // separately.
    for (const Case& c : {Case{"UI/RidePickUp", &UBRETAXI::pegarcliente}, Case{"UI/RideDropOff", &UBRETAXI::entregaretrabalhar},
                          Case{"UI/RideDropOff", &UBRETAXI::parardetrabalhar}}) {
        SCOPED_TRACE(c.panel);
        object(c.panel).setActive(true);
        (job().*c.op)();
        frames(6);  // 0.1 s: the second call's close is due at 0.3 s
        (job().*c.op)();
        EXPECT_TRUE(shown(c.panel));
        // Eleven frames have now passed since the first call, about 0.18 s; the twelfth reaches
        // 0.2 s.
        frames(5);
        EXPECT_TRUE(shown(c.panel)) << "not before 0.2 s";
        frames(1);
        EXPECT_FALSE(shown(c.panel)) << "the first close";
        // The panel is opened again so that the second close can be seen. It comes at frame 18,
        // twelve after the second call at frame 6, so the two calls keep separate timers and
        // neither cancels the other.
        object(c.panel).setActive(true);
        frames(5);
        EXPECT_TRUE(shown(c.panel));
        frames(1);
        EXPECT_FALSE(shown(c.panel)) << "the second call closes it again";
    }
}

}  // namespace

// The gas delivery job on the jobs scene: its draws, a full load of six, reloading, cancelling
// from every state, the count kept across a cancel, and no car picked yet.
#include "jobs/trabalhogas.h"

#include "JobsScene.h"
#include "showroom/SelectionCar.h"
#include "state/DataGame.h"

#include <set>

namespace {

// Runs the gas job by calling its methods directly: trabalhar() starts a load, proximaentrega()
// pays a delivery and moves on, pegarmaiscarga() sends the truck back to the depot and
// cancelartrabalho() returns the car. The checks look at what the scene shows, the money and the
// delivery count. That count goes back to 0 after the sixth delivery and survives a cancel, so the
// tests that repeat loads have to mind where it stands. Car 4 is picked before each test, as the
// truck takes the picked car's place.
class trabalhogasTest : public JobsSceneTest {
protected:
    void SetUp() override {
        JobsSceneTest::SetUp();
        SelectionCar::carroatual = 4;
    }
    trabalhogas& job() { return component<trabalhogas>("Jobs/Gas"); }
    // Built afresh from the current entrega on each call, so it follows the latest draw.
    std::string place() { return "Places/Gas/Place" + std::to_string(job().entrega); }
    int cylindersShown() {
        int n = 0;
        // Adds one for each cylinder whose own switch is on, even if the truck above it is hidden.
        for (int i = 0; i < 6; ++i) n += shown("GasTruck/Truck/Cylinder" + std::to_string(i));
        return n;
    }
    void expectAtDeliveryPlace() {
        EXPECT_TRUE(shown("Zones/GasDelivery"));
        EXPECT_TRUE(shown("Markers/Gas"));
        expectSamePlace(at("Zones/GasDelivery"), at(place()));
        expectSamePlace(at("Markers/Gas"), at(place()));
    }
};

TEST_F(trabalhogasTest, DeliveryPlacesRunFromZeroToForty) {
    std::set<int> seen;
    job().trabalhar();
    for (int i = 0; i < 3000; ++i) {
        job().proximaentrega();
        // A count of 0 means the load has just been completed, so a new one is started to keep the
        // draws coming.
        if (job().deliveriesMade() == 0) job().trabalhar();
        seen.insert(job().entrega);
    }
    // 41 different places with 40 as the highest: the upper end is included, and a draw of 41
    // would fail the next check.
    EXPECT_EQ(seen.size(), 41u);
    EXPECT_EQ(*seen.rbegin(), 40);
}

TEST_F(trabalhogasTest, AFullLoadIsSixPaidDeliveriesThenTheCompletionPanelAndAFreshLoad) {
    DataGame::Result = -200;
    job().trabalhar();
    EXPECT_TRUE(shown("GasTruck"));
    EXPECT_FALSE(shown("Cars/Car4"));
    EXPECT_FALSE(shown("Cars/Car4/Camera"));
    EXPECT_TRUE(shown("GasTruck/Camera"));
    EXPECT_FALSE(shown("Zones/GasDepot"));
    EXPECT_EQ(cylindersShown(), 6);
    for (int n = 0; n < 6; ++n) {
        // Checked before each delivery, because the zone and the marker have to move along with
        // the newly drawn place.
        expectAtDeliveryPlace();
        job().proximaentrega();
        EXPECT_FALSE(shown("GasTruck/Truck/Cylinder" + std::to_string(n)));
        EXPECT_EQ(cylindersShown(), 5 - n);
        // Each delivery adds 90 to the starting debt: after the third (n is 2) the money stands at
        // -200 + 270 = 70.
        EXPECT_EQ(DataGame::Result, -200.0f + 90.0f * float(n + 1));
        EXPECT_EQ(shown("UI/GasDone"), n == 5);
    }
    EXPECT_FALSE(shown("Zones/GasDelivery"));
    EXPECT_FALSE(shown("Markers/Gas"));
    EXPECT_EQ(job().deliveriesMade(), 0);

    job().pegarmaiscarga();
    EXPECT_TRUE(shown("Zones/GasDepot"));
    expectSamePlace(at("Markers/Gas"), at("Places/Gas/Depot"));
    EXPECT_TRUE(shown("Markers/Gas")) << "the way back to the depot is marked, so it is guided";
    job().trabalhar();
    EXPECT_EQ(cylindersShown(), 6);
    // Five and not six, since the sixth would set the count back to 0 and look the same as a load
    // never begun.
    for (int n = 0; n < 5; ++n) job().proximaentrega();
    EXPECT_EQ(job().deliveriesMade(), 5) << "a fresh load takes six again";
}

TEST_F(trabalhogasTest, CancellingFromEveryStatePutsTheTruckAtTheDepotAndGivesTheCarBack) {
    for (int delivered = 0; delivered <= 6; ++delivered) {
        SCOPED_TRACE(std::to_string(delivered) + " deliveries before the cancel");
        job().trabalhar();
        for (int i = 0; i < delivered; ++i) job().proximaentrega();
        // After six deliveries this call adds the state of driving back to the depot to those
        // being cancelled.
        if (delivered == 6) job().pegarmaiscarga();
        // Far from the depot and turned, so that the checks below pass only if the cancel puts the
        // truck back.
        object("GasTruck/Truck").setPosition({-5, 3, 999});
        object("GasTruck/Truck").setEulerAngles({0, 123, 0});
        job().cancelartrabalho();
        expectSamePlace(at("GasTruck/Truck"), at("Places/Gas/Depot"));
        expectSameRotation(heading("GasTruck/Truck"), heading("Places/Gas/Depot"));
        EXPECT_FALSE(shown("GasTruck"));
        EXPECT_FALSE(shown("GasTruck/Camera"));
        EXPECT_TRUE(shown("Cars/Car4"));
        EXPECT_TRUE(shown("Cars/Car4/Camera"));
        EXPECT_TRUE(shown("Zones/GasDepot"));
        EXPECT_FALSE(shown("Zones/GasDelivery"));
        EXPECT_FALSE(shown("Markers/Gas"));
        // Finish the load so that the next round starts from a count of 0.
        job().trabalhar();
        while (job().deliveriesMade() != 0) job().proximaentrega();
        job().cancelartrabalho();
    }
}

// The count is kept across a cancel: the next load ends after the deliveries left over, each
// paid once, so no delivery goes unpaid and the job still finishes.
TEST_F(trabalhogasTest, ALoadStartedAfterACancelEndsAfterTheDeliveriesLeftAndPaysEachOnce) {
    DataGame::Result = 0;
    job().trabalhar();
    job().proximaentrega();
    job().proximaentrega();
    job().cancelartrabalho();
    job().trabalhar();
    EXPECT_EQ(cylindersShown(), 6);
    // Two deliveries were made before the cancel, so four are left, and the panel must stay hidden
    // until the last of them.
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(shown("UI/GasDone"));
        job().proximaentrega();
    }
    EXPECT_TRUE(shown("UI/GasDone"));
    EXPECT_EQ(DataGame::Result, 6 * 90.0f);
    // The second load shows all six cylinders, but the count resumes at 2, so only cylinders 2 to
    // 5 are taken off.
    EXPECT_EQ(cylindersShown(), 2) << "cylinders 0 and 1 of the second load are never delivered";
    EXPECT_EQ(job().deliveriesMade(), 0);
}

TEST_F(trabalhogasTest, WithNoCarPickedTheTruckSwapLeavesEveryCarAlone) {
    // -1 stands for no car picked. Starting and cancelling each try the swap, so each adds one
    // warning, while the truck and the delivery zone still appear.
    SelectionCar::carroatual = -1;
    watchWarnings();
    job().trabalhar();
    EXPECT_EQ(warnings.size(), 1u);
    EXPECT_TRUE(shown("GasTruck"));
    EXPECT_TRUE(shown("Zones/GasDelivery"));
    job().cancelartrabalho();
    EXPECT_EQ(warnings.size(), 2u);
    for (int i = 0; i < 12; ++i) {
        EXPECT_TRUE(shown("Cars/Car" + std::to_string(i)));
        EXPECT_TRUE(shown("Cars/Car" + std::to_string(i) + "/Camera"));
    }
    // The fixture gathers errors separately from the warnings counted above, so a missing pick
    // must stay a warning.
    EXPECT_TRUE(loggedErrors().empty());
}

}  // namespace

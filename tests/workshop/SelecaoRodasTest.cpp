// The wheel selector on the workshop scene: four wheels per set, the ends of its fourteen
// sets, its own number beside the shared index, and indices beyond its sets.
#include "workshop/SelecaoRodas.h"

#include "workshop/WorkshopFixture.h"

namespace {

class SelecaoRodasTest : public WorkshopFixture {
protected:
    SelecaoRodas& selector() { return component<SelecaoRodas>("Garage/WheelSelector"); }
    // The preview wheels that are shown, as a list of entry numbers.
    std::vector<int> shownWheels() {
        std::vector<int> out;
        for (int i = 0; i < 56; ++i)
            if (active("Preview/Wheel" + std::to_string(i))) out.push_back(i);
        return out;
    }
};

TEST_F(SelecaoRodasTest, ShowsTheFourWheelsAndPriceOfTheSetAndStopsAtBothEnds) {
    frames(1);
    EXPECT_EQ(shownWheels(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(text("UI/Selector/Price"), "0");
    click("UI/Selector/Previous");
    EXPECT_EQ(DataGame::RodasIndex, 0);
    clickTimes("UI/Selector/Next", 20);
    EXPECT_EQ(DataGame::RodasIndex, 13);
    frames(1);
    EXPECT_EQ(shownWheels(), (std::vector<int>{52, 53, 54, 55}));
    EXPECT_EQ(text("UI/Selector/Price"), "6000");
    EXPECT_EQ(text("UI/Selector/Number"), "13");
    EXPECT_FALSE(store->hasKey("RodasTatu")) << "the selector stores nothing";
}

TEST_F(SelecaoRodasTest, ItsNumberAndTheSharedIndexMoveTogetherUntilOneReachesAnEnd) {
    store->setInt("RodasTatu", 5);  // the wheel shop starts the shared index at 5
    frames(1);
    ASSERT_EQ(DataGame::RodasIndex, 5);
    EXPECT_EQ(text("UI/Selector/Number"), "0");
    EXPECT_EQ(text("UI/Selector/Price"), "2400");
    click("UI/Selector/Next");
    frames(1);
    EXPECT_EQ(text("UI/Selector/Number"), "1");
    EXPECT_EQ(DataGame::RodasIndex, 6);
    clickTimes("UI/Selector/Previous", 3);
    EXPECT_EQ(selector().rodaatual, 0);
    EXPECT_EQ(DataGame::RodasIndex, 3);
}

TEST_F(SelecaoRodasTest, AnIndexBeyondItsSetsKeepsThePriceAndTheWheelsAsTheyWere) {
    frames(1);
    clickTimes("UI/Selector/Next", 2);
    frames(1);
    DataGame::RodasIndex = 16;  // paged up in the wheel shop
    frames(2);
    EXPECT_EQ(text("UI/Selector/Price"), "1200");
    EXPECT_EQ(shownWheels(), (std::vector<int>{8, 9, 10, 11}));
    EXPECT_TRUE(loggedErrors().empty());
}

}  // namespace

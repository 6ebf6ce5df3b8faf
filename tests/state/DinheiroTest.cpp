// The money display: text, colour, the per-frame store write, the fixed rewards and the keys.
#include "state/Dinheiro.h"

#include "platform/ui/TextLabel.h"
#include "state/DataGame.h"
#include "support/EngineFixture.h"

namespace {

// The component and the label it writes to share one object. The two colours must match `white`
// and `red` in the fixture.
const char* const MoneyScene = R"({"objects": [
  {"id": "money", "name": "Money", "components": [
    {"kind": "TextLabel"},
    {"kind": "Dinheiro", "MoneyUI": "money", "cordodinheiro": [1, 1, 1, 1], "cordinheironegativo": [1, 0, 0, 1]}]}]})";

class DinheiroTest : public EngineFixture {
protected:
    // No frame is run here, so each test can set the money before the component first shows and
    // stores it.
    void SetUp() override { loadScene("money", MoneyScene); }
    TextLabel& label() { return component<TextLabel>("Money"); }
    Dinheiro& money() { return component<Dinheiro>("Money"); }
    const Color white{1, 1, 1, 1}, red{1, 0, 0, 1};
};

TEST_F(DinheiroTest, ShowsColoursAndStoresTheMoneyEveryFrame) {
    struct Case {
        float money;
        const char* text;
        bool negative;
    };
    // The text keeps seven significant digits: 1234567 is written in full, 10000000 turns into
    // 1E+07, and 12345678 is rounded to 1.234568E+07. The minus sign does not count as a digit.
    // Zero takes the normal colour; only amounts below it are red.
    const Case cases[] = {
        {0, "0", false},
        {-0.5f, "-0.5", true},
        {2100, "2100", false},
        {1234567, "1234567", false},
        {10000000, "1E+07", false},
        {12345678, "1.234568E+07", false},
        {-1000000, "-1000000", true},
    };
    for (const Case& c : cases) {
        DataGame::Result = c.money;
        frames(1);
        EXPECT_EQ(label().text, c.text) << c.money;
        EXPECT_EQ(label().color, c.negative ? red : white) << c.money;
        EXPECT_EQ(store->getFloat("Dinheiro"), c.money);
    }
}

TEST_F(DinheiroTest, RewardsAddTheirAmountAndReachTheStoreAtTheNextFrame) {
    using Op = void (Dinheiro::*)();
    const std::pair<Op, float> rewards[] = {{&Dinheiro::DINHEIROPOW, 35000},
                                            {&Dinheiro::VIAGEM400, 400},
                                            {&Dinheiro::VIAGEM600, 600},
                                            {&Dinheiro::VIAGEM750, 750},
                                            {&Dinheiro::ANUNCIO300, 300}};
    for (const auto& [op, amount] : rewards) {
        DataGame::Result = 1500;
        // Puts the 1500 in the store first, so the check after the reward can tell an early write
        // from none.
        frames(1);
        (money().*op)();
        EXPECT_EQ(DataGame::Result, 1500 + amount);
        EXPECT_EQ(store->getFloat("Dinheiro"), 1500) << "rewards do not write the store themselves";
        frames(1);
        EXPECT_EQ(store->getFloat("Dinheiro"), 1500 + amount);
        // The largest total is 36500, well below eight digits, so plain integer text equals the
        // label's format.
        EXPECT_EQ(label().text, std::to_string(int(1500 + amount)));
    }
}

TEST_F(DinheiroTest, KeysChangeTheMoneyAfterTheDisplayAndStoreOfTheirFrame) {
    DataGame::Result = 0;
    engine->input().pressKey("e");
    engine->input().pressKey("t");
    // Within this frame the label and the store get the old 0 first, and then both keys act: 10000
    // - 1000000 = -990000.
    frames(1);
    EXPECT_EQ(DataGame::Result, 10000 - 1000000);
    EXPECT_EQ(label().text, "0") << "the keys' change shows next frame";
    EXPECT_EQ(store->getFloat("Dinheiro"), 0);
    frames(1);
    EXPECT_EQ(label().text, "-990000");
    EXPECT_EQ(label().color, red);
    EXPECT_EQ(store->getFloat("Dinheiro"), -990000);
    // The keys were never released, so this frame shows that holding them down does not repeat the
    // change.
    frames(1);
    EXPECT_EQ(DataGame::Result, -990000) << "a key acts only in the frame it went down";
}

}  // namespace

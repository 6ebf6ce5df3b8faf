// The wheel shop on the workshop scene: the strict money comparison, paging ends, leaving
// without buying, taking a set after an advert, per-car keys and stored sets it cannot show.
#include "workshop/selecionarrodas.h"

#include "workshop/WorkshopFixture.h"

namespace {

// Each test drives the shop through clicks or direct calls, then reads the result back from three
// places: the DataGame values, the keys in the store and the objects active in the scene. A stored
// set must be written before the first frame, and what is shown is checked after a further frame.
class selecionarrodasTest : public WorkshopFixture {
protected:
    selecionarrodas& shop() { return component<selecionarrodas>("Garage/WheelShop"); }
    // Whether set i is the one shown on all four wheels.
    bool fitted(int set) {
        // Every wheel is compared against all nineteen sets, 76 objects in total, so a wheel
        // showing two sets at once, or none, fails just as a wrong one does.
        for (const char* wheel : {"RF", "LF", "RR", "LR"})
            for (int i = 0; i <= selecionarrodas::LastSet; ++i)
                if (active(std::string("Car/Wheels/") + wheel + "/Set" + std::to_string(i)) != (i == set)) return false;
        return true;
    }
    // Pages upwards only: if the shop already shows this set or a higher one, Next is not clicked.
    // The set must not exceed 18, because paging stops there and the loop would never end. The
    // closing frame lets the wheels and buttons catch up with the last click.
    void enterAndPageTo(int set) {
        click("UI/Workshop/Wheels");
        while (shop().rodaatual < set) click("UI/Wheels/Next");
        frames(1);
    }
};

TEST_F(selecionarrodasTest, AFreshCarShowsSetZeroAndStoresNothingUntilASetIsTaken) {
    frames(1);
    EXPECT_EQ(DataGame::RodasIndex, 0);
    EXPECT_TRUE(fitted(0));
    EXPECT_FALSE(store->hasKey("RodasTatu"));
}

TEST_F(selecionarrodasTest, MoneyEqualToThePriceIsRefusedAndOneUnitMoreBuys) {
    struct Case {
        float money;
        bool bought;
        float left;
    };
    // Set 5 costs 5000, so 5000 is refused and left whole, while 5001 buys and leaves 1. The
    // refused case has to come first: stored keys outlive restart(), so a purchase before it would
    // leave RodasTatu present and break its hasKey check.
    for (const Case& c : {Case{5000, false, 5000}, Case{5001, true, 1}}) {
        SCOPED_TRACE("money " + std::to_string(c.money));
        restart();
        SetUp();
        frames(1);
        DataGame::Result = c.money;
        enterAndPageTo(5);
        // Stops here if the scene's price changes, since both cases are built around 5000.
        ASSERT_EQ(shop().valoresrodas[5], 5000);
        click("UI/Wheels/Buy");
        EXPECT_EQ(DataGame::Result, c.left);
        EXPECT_EQ(active("UI/Wheels/NoMoney"), !c.bought);
        EXPECT_EQ(store->hasKey("RodasTatu"), c.bought);
        if (c.bought) {
            EXPECT_EQ(store->getInt("RodasTatu"), 5);
        }
        frames(1);
        EXPECT_EQ(active("UI/Wheels/Buy"), !c.bought) << "the buy button hides once the set on show is the one in use";
        EXPECT_TRUE(fitted(5)) << "the set on show stays fitted either way";
    }
}

TEST_F(selecionarrodasTest, PagingStopsAtBothEnds) {
    frames(1);
    click("UI/Workshop/Wheels");
    click("UI/Wheels/Previous");
    EXPECT_EQ(DataGame::RodasIndex, 0);
    EXPECT_EQ(shop().rodaatual, 0);
    // Eighteen clicks reach the last set from 0; the other seven must change nothing.
    clickTimes("UI/Wheels/Next", 25);
    EXPECT_EQ(DataGame::RodasIndex, 18);
    EXPECT_EQ(shop().rodaatual, 18);
    frames(1);
    EXPECT_TRUE(fitted(18));
    EXPECT_EQ(text("UI/Wheels/Number"), "18");
    EXPECT_EQ(text("UI/Wheels/Price"), "40000");
}

TEST_F(selecionarrodasTest, LeavingAfterPagingPutsTheFittedSetBackAndStoresNothing) {
    store->setInt("RodasTatu", 3);
    frames(1);
    // Ample money, so an unchanged balance shows that leaving charges nothing rather than that the
    // set was unaffordable.
    DataGame::Result = 1e6f;
    enterAndPageTo(5);
    EXPECT_TRUE(fitted(5));
    click("UI/Wheels/Leave");
    frames(1);
    EXPECT_EQ(DataGame::RodasIndex, 3);
    EXPECT_TRUE(fitted(3));
    EXPECT_EQ(store->getInt("RodasTatu"), 3);
    EXPECT_EQ(DataGame::Result, 1e6f);
    EXPECT_TRUE(active("UI/Workshop"));
    EXPECT_FALSE(active("UI/Wheels"));
}

TEST_F(selecionarrodasTest, TakingASetAfterAnAdvertStoresItAndChargesNothing) {
    store->setInt("RodasTatu", 3);
    frames(1);
    // Far below the 5000 for set 5, so Buy opens the panel that holds the advert button.
    DataGame::Result = 100;
    enterAndPageTo(5);
    click("UI/Wheels/Buy");
    ASSERT_TRUE(active("UI/Wheels/NoMoney"));
    click("UI/Wheels/NoMoney/Advert");
    EXPECT_FALSE(active("UI/Wheels/NoMoney"));
    EXPECT_EQ(store->getInt("RodasTatu"), 5);
    EXPECT_EQ(DataGame::Result, 100);
    frames(1);
    EXPECT_FALSE(active("UI/Wheels/Buy"));
    // Leaving returns to the set in use, which must now be 5 and not the 3 stored at the start.
    click("UI/Wheels/Leave");
    frames(1);
    EXPECT_TRUE(fitted(5)) << "leaving keeps the set just taken";
}

TEST_F(selecionarrodasTest, TwoCarsKeepTheirOwnWheelKeys) {
    store->setInt("RodasTatu", 2);
    SceneObject& other = engine->createObject("Capivara");
    auto& capivara = other.addComponent<Pecascarro>();
    capivara.keyrodas = "RodasCapivara";
    capivara.keysom = "SomCapivara";
    frames(1);
    EXPECT_EQ(DataGame::RodasIndex, 2);

    // The scene switches to the other car's wheel shop; only one is active at a time.
    object("Garage/WheelShop").setActive(false);
    SceneObject& second = engine->createObject("CapivaraWheelShop");
    auto& shop2 = second.addComponent<selecionarrodas>();
    // The lambdas hand references back unchanged, so the second shop shares the first one's
    // labels, buttons and wheel objects. The car is assigned afterwards because the copy would
    // overwrite it, and before the next frame because that is when the stored set is looked up by
    // the car's key.
    copyFields(
        shop(), shop2, [](const ObjectRef& o) { return o; }, [](const ComponentRef& c) { return c; });
    shop2.carro = &capivara;
    frames(1);
    EXPECT_EQ(DataGame::RodasIndex, 0) << "the other car starts from its own key";
    shop2.entraar();
    shop2.Proximo();
    shop2.anuncio();
    EXPECT_EQ(store->getInt("RodasCapivara"), 1);
    EXPECT_EQ(store->getInt("RodasTatu"), 2);
}

TEST_F(selecionarrodasTest, AStoredSetNoPagingReachesShowsSetZeroAndKeepsTheStoredValue) {
    // One value above the range 0 to 18 and one below it.
    for (int stored : {40, -1}) {
        SCOPED_TRACE(stored);
        restart();
        SetUp();
        store->setInt("RodasTatu", stored);
        frames(2);
        EXPECT_EQ(DataGame::RodasIndex, 0);
        EXPECT_TRUE(fitted(0));
        EXPECT_EQ(store->getInt("RodasTatu"), stored);
        ASSERT_FALSE(loggedWarnings().empty());
        EXPECT_NE(loggedWarnings().back().find("Garage/WheelShop: selecionarrodas: the index " + std::to_string(stored) +
                                               " stored under \"RodasTatu\" is outside 0 to 18"),
                  std::string::npos)
            << loggedWarnings().back();
        EXPECT_TRUE(loggedErrors().empty());
    }
}

TEST_F(selecionarrodasTest, WheelArraysShorterThanNineteenSetsAreRefusedAtLoad) {
    std::string ids = "\"w\"";
    // Starts at 1 because the string already holds one entry.
    for (int i = 1; i < 18; ++i) ids += ",\"w\"";  // 18 entries
    // One object with both a label and a button stands in for every reference. IDS expands to 18
    // entries, so the arrays with an extra "w" reach 19 and only esquerdafrente falls short.
    const std::string json = R"({"objects": [
        {"id": "w", "name": "W", "components": [{"kind": "TextLabel"}, {"kind": "Button"}]},
        {"id": "car", "name": "Car", "components": [{"kind": "Pecascarro", "Nomecarro": "Tatu", "soms": ["w","w","w","w","w","w"],
            "keysom": "S", "keyrodas": "R"}]},
        {"id": "shop", "name": "Shop", "components": [{"kind": "selecionarrodas", "carro": "car",
            "direitafrente": [IDS,"w"], "esquerdafrente": [IDS], "direitatras": [IDS,"w"], "esquerdatras": [IDS,"w"],
            "valoresrodas": [0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0], "mostrarvalorrodas": "w", "modelorodas": "w",
            "panelrodas": "w", "paneloficina": "w", "DinheiroInsuficiente": "w", "BotaoProximo": "w", "BotaoAnterior": "w",
            "comprar": "w", "sair": "w", "entrar": "w", "btnsimanuncio": "w"}]}]})";
    std::string scene = json;
    // Searching from the start each time still ends, as the inserted text never contains IDS.
    for (size_t p; (p = scene.find("IDS")) != std::string::npos;) scene.replace(p, 3, ids);
    const auto errors = sceneErrors(scene);
    // Exactly one error also proves that the three arrays of 19 were accepted.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Shop: selecionarrodas.esquerdafrente: has 18 entries; at least 19 are needed"), std::string::npos)
        << errors[0];
}

}  // namespace

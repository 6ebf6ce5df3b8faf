// The sound-system shop on the workshop scene: the strict money comparison, paging ends, the
// first parts record found rather than the configured one, and a scene with no record.
#include "workshop/oficinasom.h"

#include "workshop/WorkshopFixture.h"

namespace {

class oficinasomTest : public WorkshopFixture {
protected:
    oficinasom& shop() { return component<oficinasom>("Garage/SoundShop"); }
    // A second car's parts record with six sound systems of its own, made after the scene's car.
    Pecascarro& addSecondCar() {
        SceneObject& car = engine->createObject("Capivara");
        auto& record = car.addComponent<Pecascarro>();
        record.keysom = "SomCapivara";
        record.keyrodas = "RodasCapivara";
        for (int i = 0; i < oficinasom::SystemCount; ++i)
            record.soms.push_back(&engine->createObject("Som" + std::to_string(i), car.ref()));
        return record;
    }
};

TEST_F(oficinasomTest, MoneyEqualToThePriceIsRefusedAndOneUnitMoreBuys) {
    for (float money : {8000.0f, 8001.0f}) {
        SCOPED_TRACE(money);
        restart();
        SetUp();
        frames(1);
        DataGame::Result = money;
        click("UI/Workshop/Sound");
        clickTimes("UI/Sound/Next", 4);
        frames(1);  // the buy button shows once the system on show differs from the one in use
        ASSERT_EQ(shop().valoressom[4], 8000);
        click("UI/Sound/Buy");
        const bool bought = money > 8000;
        EXPECT_EQ(DataGame::Result, bought ? 1 : 8000);
        EXPECT_EQ(active("UI/Sound/NoMoney"), !bought);
        EXPECT_EQ(store->hasKey("SomTatu"), bought);
        EXPECT_EQ(DataGame::somcomprado, bought ? 4 : 0);
        frames(1);
        EXPECT_TRUE(active("Car/Som/Som4"));
        EXPECT_FALSE(active("Car/Som/Som0"));
    }
}

TEST_F(oficinasomTest, PagingStopsAtBothEnds) {
    frames(1);
    click("UI/Workshop/Sound");
    click("UI/Sound/Previous");
    EXPECT_EQ(DataGame::IndexCaixas, 0);
    clickTimes("UI/Sound/Next", 8);
    EXPECT_EQ(DataGame::IndexCaixas, 5);
    EXPECT_EQ(shop().somatual, 5);
    frames(1);
    EXPECT_EQ(text("UI/Sound/Price"), "12000");
    for (int i = 0; i < oficinasom::SystemCount; ++i) EXPECT_EQ(active("Car/Som/Som" + std::to_string(i)), i == 5) << i;
}

TEST_F(oficinasomTest, TheFirstRecordFoundIsUsedWhateverTheSceneSetAndEachCarKeepsItsKey) {
    Pecascarro& capivara = addSecondCar();
    shop().carro = &capivara;
    frames(1);
    EXPECT_EQ(shop().carro.get(), &component<Pecascarro>("Car"));
    click("UI/Workshop/Sound");
    click("UI/Sound/Next");
    shop().anuncio();
    EXPECT_EQ(store->getInt("SomTatu"), 1);
    EXPECT_FALSE(store->hasKey("SomCapivara"));

    // Next time only the second car is in the scene.
    restart();
    SetUp();
    object("Car").setActive(false);
    Pecascarro& second = addSecondCar();
    frames(1);
    EXPECT_EQ(shop().carro.get(), &second);
    EXPECT_EQ(DataGame::IndexCaixas, 0);
    click("UI/Workshop/Sound");
    clickTimes("UI/Sound/Next", 3);
    shop().anuncio();
    EXPECT_EQ(store->getInt("SomCapivara"), 3);
    EXPECT_EQ(store->getInt("SomTatu"), 1);
}

TEST_F(oficinasomTest, WithNoRecordInTheSceneTheShopLogsOneLineAndDoesNothing) {
    object("Car").setActive(false);
    DataGame::Result = 1e6f;
    frames(1);
    ASSERT_EQ(loggedErrors().size(), 1u);
    EXPECT_NE(loggedErrors()[0].find("workshop: Garage/SoundShop: oficinasom: no Pecascarro among the scene's active objects"),
              std::string::npos)
        << loggedErrors()[0];
    shop().entraar();
    shop().Proximo();
    shop().coomprar();
    frames(3);
    EXPECT_EQ(DataGame::Result, 1e6f);
    EXPECT_EQ(loggedErrors().size(), 1u);
}

}  // namespace

// The player's car's one parts record takes the picked car's own keys, so each of the twelve
// cars keeps its own wheel set and sound system.
#include "platform/core/SceneObject.h"
#include "showroom/SelectionCar.h"
#include "state/DataGame.h"
#include "support/EngineFixture.h"
#include "workshop/Pecascarro.h"

namespace {

class PecasPorCarroTest : public EngineFixture {};

TEST_F(PecasPorCarroTest, EachPickedCarBringsBackItsOwnStoredWheelsAndSoundSystem) {
    store->setInt("RodasTatu", 5);
    store->setInt("SomTatu", 2);
    store->setInt("RodasSeriema", 3);
    SelectionCar::carroatual = 0;
    loadSceneFile("cidade");
    frames(2);
    const Pecascarro* record = object("Player").getComponent<Pecascarro>();
    ASSERT_NE(record, nullptr);
    const struct {
        int car;
        const char* wheelsKey;
        int wheels, sound;
    } picks[] = {{0, "RodasTatu", 5, 2}, {1, "RodasSeriema", 3, 0}, {11, "RodasOnça", 0, 0}, {0, "RodasTatu", 5, 2}};
    for (const auto& p : picks) {
        SCOPED_TRACE(p.wheelsKey);
        SelectionCar::carroatual = p.car;
        frames(1);
        EXPECT_EQ(record->keyrodas, p.wheelsKey);
        EXPECT_EQ(DataGame::RodasIndex, p.wheels);
        EXPECT_EQ(DataGame::IndexCaixas, p.sound);
    }
    EXPECT_EQ(record->keysom, "SomTatu");
}

}  // namespace

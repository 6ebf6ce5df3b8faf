// The game state: the single DATA object and the load-or-seed of the thirty keys.
#include "state/DataGame.h"

#include "app/GameComponents.h"
#include "platform/store/ProgressStore.h"
#include "support/EngineFixture.h"

#include <functional>

namespace {

const char* const DataScene = R"({"objects": [{"id": "data", "name": "GameData", "tag": "DATA", "components": [{"kind": "DataGame"}]}]})";

// The flag is true for a key stored as a float and false for one stored as an int. A key added to
// the game state needs a row here and a new count in the seeding test.
const std::vector<std::pair<const char*, bool>> StateKeys = {
    {"Suspension", true},   {"WheelTransform", false}, {"texturesom", false}, {"somComprado", false}, {"SomObject", false},
    {"Dinheiro", true},     {"Carro1", true},          {"Carro2", true},      {"Carro3", true},       {"Carro4", true},
    {"Carro5", true},       {"Carro6", true},          {"Carro7", true},      {"Carro8", true},       {"Carro9", true},
    {"Carro10", true},      {"Carro11", true},         {"Carro12", true},     {"Carro13", true},      {"Carro14", true},
    {"Carro15", true},      {"jetbool", true},         {"SuspFixa", true},    {"SuspMedia", true},    {"SuspBaixa", true},
    {"SuspOriginal", true}, {"UsarFixa", true},        {"UsarBaixa", true},   {"UsarMedia", true},    {"UsarOriginal", true},
};

// There is no SetUp on purpose of order: DataGame reads the store when it starts, so a test must
// write its stored values before it loads the scene.
class DataGameTest : public EngineFixture {};

TEST_F(DataGameTest, EmptyStoreIsSeededWithThirtyKeysAndCarOneOwned) {
    loadScene("s", DataScene);
    frames(1);
    ASSERT_EQ(StateKeys.size(), 30u);
    for (const auto& [key, isFloat] : StateKeys) {
        EXPECT_TRUE(store->hasKey(key)) << key;
        const float expected = std::string(key) == "Carro1" ? 1.0f : 0.0f;
        // The type is checked apart from the value, because a zero alone does not tell an int
        // entry from a float one.
        EXPECT_EQ(store->typeOf(key), isFloat ? StoreEntry::Type::Float : StoreEntry::Type::Int) << key;
        if (isFloat)
            EXPECT_EQ(store->getFloat(key), expected) << key;
        else
            EXPECT_EQ(store->getInt(key), 0) << key;
    }
    EXPECT_EQ(DataGame::Result, 0);
    EXPECT_EQ(DataGame::CarroFloat[0], 1);
}

TEST_F(DataGameTest, StoredValuesAreLoaded) {
    // Negative money is a valid stored value and must come back unchanged, not cut off at zero.
    store->setFloat("Dinheiro", -250);
    store->setFloat("Suspension", 0.3f);
    store->setInt("somComprado", 3);
    store->setFloat("Carro5", 1);
    store->setInt("WheelTransform", 4);
    loadScene("s", DataScene);
    frames(1);
    EXPECT_EQ(DataGame::Result, -250);
    // One stored key fills both the rear and the front suspension.
    EXPECT_FLOAT_EQ(DataGame::SuspensionRear, 0.3f);
    EXPECT_FLOAT_EQ(DataGame::SuspensionFront, 0.3f);
    // Stored as an int but held in memory as a float, so 3 comes back as 3.0.
    EXPECT_EQ(DataGame::somcomprado, 3.0f);
    EXPECT_EQ(DataGame::CarroFloat[4], 1);
    EXPECT_EQ(DataGame::RodasIndex, 4);
}

// A state key stored with the other type (an older build, the store tool, a hand edit) keeps
// the player's value: it is loaded converted, and the owner's next write stores it with its
// own type.
TEST_F(DataGameTest, AKeyStoredWithTheOtherTypeIsLoadedAsItsNumber) {
    struct Case {
        const char* behaviour;
        const char* key;
        bool storedAsInt;
        float stored;
        // A function rather than a value, because the field has to be read after the case's scene
        // has loaded.
        std::function<float()> field;
    };
    const Case cases[] = {
        {"money stored as an int", "Dinheiro", true, 123456, [] { return DataGame::Result; }},
        {"negative money stored as an int", "Dinheiro", true, -250, [] { return DataGame::Result; }},
        {"a car flag stored as an int", "Carro5", true, 1, [] { return DataGame::CarroFloat[4]; }},
        {"the suspension stored as an int, read twice", "Suspension", true, 2, [] { return DataGame::SuspensionFront; }},
        {"a wheel index stored as a float", "WheelTransform", false, 3, [] { return float(DataGame::RodasIndex); }},
        {"the sound bought stored as a float", "somComprado", false, 2.9f, [] { return DataGame::somcomprado; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.behaviour);
        // The engine was built on a reference to the store, so it must go before the store is
        // replaced. The class-level state is cleared next, or a value loaded by the previous case
        // could pass for this one's.
        engine.reset();
        store = ProgressStore::inMemory();
        resetAllClassState();
        restart();
        if (c.storedAsInt)
            store->setInt(c.key, int(c.stored));
        else
            store->setFloat(c.key, c.stored);
        // Warnings pile up over the whole test, across restarts too, so each case counts from
        // where the previous one ended.
        const size_t warned = loggedWarnings().size();
        loadScene("s", DataScene);
        // The second frame shows that the warning is not repeated. The suspension case also
        // expects one warning although its key is read twice.
        frames(2);
        // A float stored for an int key loses its fraction: 2.9 loads as 2. An int stored for a
        // float key keeps its value.
        EXPECT_EQ(c.field(), c.storedAsInt ? c.stored : float(int(c.stored)));
        ASSERT_EQ(loggedWarnings().size(), warned + 1);
        EXPECT_NE(loggedWarnings().back().find(std::string("\"") + c.key + "\""), std::string::npos) << loggedWarnings().back();
    }
}

TEST_F(DataGameTest, AKeyStoredWithoutItsNeighboursSeedsOnlyTheMissingOnes) {
    // Seeding is decided key by key: the 4 already stored stays, and the missing somComprado still
    // gets its 0.
    store->setInt("WheelTransform", 4);
    loadScene("s", DataScene);
    frames(1);
    EXPECT_EQ(store->getInt("WheelTransform"), 4);
    EXPECT_TRUE(store->hasKey("somComprado"));
    EXPECT_EQ(store->getInt("somComprado"), 0);
}

TEST_F(DataGameTest, ExtraDataObjectsLoseExactlyOne) {
    // Two DATA objects leave one, but three leave two: exactly one is removed, not all but one.
    for (int count : {2, 3}) {
        std::string objects;
        for (int i = 0; i < count; ++i)
            objects += std::string(i ? "," : "") + R"({"id": "d)" + std::to_string(i) + R"(", "name": "D)" + std::to_string(i) +
                       R"(", "tag": "DATA", "components": [{"kind": "DataGame"}]})";
        loadScene("many" + std::to_string(count), R"({"objects": [)" + objects + "]}");
        frames(1);
        EXPECT_EQ(engine->findObjectsWithTag("DATA").size(), size_t(count - 1)) << count << " DATA objects";
        // DATA objects survive a scene load, so without a new engine those left from the first
        // pass would be counted in the second.
        restart();
    }
}

TEST_F(DataGameTest, TheDataObjectSurvivesASceneLoadAndReloadsTheStore) {
    loadScene("first", DataScene);
    frames(1);
    addScene("second", R"({"objects": [{"id": "x", "name": "Other"}]})");
    // The store still holds the 0 seeded by the first frame, and this scene has no Dinheiro
    // component that would write 999 over it.
    DataGame::Result = 999;  // changed in memory but never stored
    engine->loadScene("second");
    frames(1);
    ASSERT_EQ(engine->findObjectsWithTag("DATA").size(), 1u);
    EXPECT_EQ(DataGame::Result, 999) << "a surviving DataGame does not start again";
    // The scene brings a second DATA object next to the survivor. One of the two is removed, so
    // the count is 1 again, but the newcomer's start has already read the stored 0 over the 999.
    loadScene("first", DataScene);
    frames(1);
    EXPECT_EQ(engine->findObjectsWithTag("DATA").size(), 1u);
    EXPECT_EQ(DataGame::Result, 0) << "the new DataGame's start reloads the stored money";
}

}  // namespace

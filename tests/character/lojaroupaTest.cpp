// The appearance shop on the character scene: the mannequin's items copied every frame,
// saved flags switching the mannequin on, paging within bounds, and leaving.
#include "character/lojaroupa.h"

#include "CharacterScene.h"

namespace {

// Checks a shop in which the mannequin is dressed and the character copies it. Each frame carries
// the mannequin's items and the textures at the current shirt and shorts indexes over, so a change
// shows after the next frame, not at once. Saved values are read when the scene starts, and sair()
// writes the current ones. That is why the fixture has start() in place of SetUp: a test can fill
// the store first.
class lojaroupaTest : public CharacterScene {
protected:
    void start() {
        loadCharacterScene();
        frames(1);
    }
    lojaroupa& loja() { return component<lojaroupa>("Shops/Look"); }
    std::string shirt() { return loja().materialcamisa->mainTexture()->name(); }
    std::string shorts() { return loja().materialshort->mainTexture()->name(); }
};

TEST_F(lojaroupaTest, AFreshInstallCopiesWhateverTheMannequinWears) {
    start();
    EXPECT_EQ(loja().indexshort, 0);
    EXPECT_EQ(loja().indexcamisa, 0);
    EXPECT_EQ(shirt(), "character/look-shirt-0");
    EXPECT_EQ(shorts(), "character/look-shorts-0");
    // The scene's mannequin has its hairstyle on and nothing else.
    EXPECT_TRUE(activeSelf("Walking/Person/Hair"));
    // Nothing was saved, so this 1 comes from what the mannequin wears in the scene.
    EXPECT_EQ(loja().penteado1, 1);
    for (const char* item : {"Beard", "Moustache", "LookGlasses"}) EXPECT_FALSE(activeSelf(std::string("Walking/Person/") + item)) << item;
    EXPECT_EQ(loja().barba1 + loja().bigode1 + loja().oculos1, 0);
}

TEST_F(lojaroupaTest, SavedFlagsSwitchTheMannequinOnAndTheCharacterWearsThemFromTheFirstFrame) {
    store->setInt("barbaperson", 1);
    store->setInt("oculosperson", 1);
    store->setInt("bigodeperson", 2);  // anything but 1 leaves the mannequin as the scene has it
    start();
    EXPECT_TRUE(activeSelf("Shops/Mannequin/Beard"));
    EXPECT_TRUE(activeSelf("Walking/Person/Beard"));
    EXPECT_TRUE(activeSelf("Walking/Person/LookGlasses"));
    EXPECT_FALSE(activeSelf("Walking/Person/Moustache"));
    EXPECT_EQ(loja().bigode1, 0);
}

TEST_F(lojaroupaTest, SwitchingTheMannequinsGlassesOffHidesThemAndLeavingSavesZero) {
    store->setInt("oculosperson", 1);
    start();
    object("Shops/Mannequin/Glasses").setActive(false);
    EXPECT_TRUE(activeSelf("Walking/Person/LookGlasses")) << "the character follows on the next frame";
    frames(1);
    EXPECT_FALSE(activeSelf("Walking/Person/LookGlasses"));
    loja().sair();
    EXPECT_EQ(store->getInt("oculosperson"), 0);
    EXPECT_TRUE(store->hasKey("oculosperson"));
    // The hairstyle was neither saved nor touched before; leaving writes down what the mannequin
    // wears, not only what changed.
    EXPECT_EQ(store->getInt("penteadoperson"), 1);
}

TEST_F(lojaroupaTest, PagingStopsAtBothEndsAndShowsOnTheNextFrame) {
    start();
    // Here the count is the number of textures, so the last index is one less: six presses on four
    // shirts give 1, 2, 3, 3, 3, 3. The clothing store's counts are highest indexes instead.
    for (int i = 0; i < 6; ++i) loja().proximocamisa();
    EXPECT_EQ(loja().indexcamisa, 3) << "four shirt textures: the last index is 3";
    EXPECT_EQ(shirt(), "character/look-shirt-0");
    frames(1);
    EXPECT_EQ(shirt(), "character/look-shirt-3");
    for (int i = 0; i < 6; ++i) loja().anteriorcamisa();
    EXPECT_EQ(loja().indexcamisa, 0);

    for (int i = 0; i < 6; ++i) loja().proximoshort();
    EXPECT_EQ(loja().indexshort, 2);
    // One step back from 2, so the value saved below is 1, neither end of the range. No frame runs
    // before sair(), which saves the index and does not wait for it to show.
    loja().anteriorshort();
    loja().sair();
    EXPECT_EQ(store->getInt("shortperson"), 1);
    EXPECT_EQ(store->getInt("camisaperson"), 0);
}

TEST_F(lojaroupaTest, ASavedIndexPastTheListStartsFromTheFirstTexture) {
    // Written before start(), which reads it. With four shirts the highest valid index is 3, and 7
    // falls back to 0, not to the nearest valid one.
    store->setInt("camisaperson", 7);
    start();
    EXPECT_EQ(loja().indexcamisa, 0);
    EXPECT_EQ(shirt(), "character/look-shirt-0");
    EXPECT_TRUE(loggedErrors().empty());
}

TEST_F(lojaroupaTest, CountsOfNothingOrLongerThanTheirTextureListsAreRefusedAtLoad) {
    // The shorts ask for 2 textures and list 1. The shirt's count of 0 matches its empty list but
    // is refused all the same, because index 0 must have a texture to show. Each mistake gives one
    // error.
    const auto errors = sceneErrors(R"({"materials": {"m": {}}, "objects": [{"id": "o", "name": "Shop", "components": [{"kind": "lojaroupa",
        "penteadomanequim": "o", "barbamanequim": "o", "bigodemanequim": "o", "oculosmanequim": "o",
        "Barbas": ["o"], "bigodes": ["o"], "penteado": ["o"], "oculos": ["o"],
        "materialshort": "m", "texturasshort": ["a"], "quantidadetexturashort": 2,
        "materialcamisa": "m", "texturascamisa": [], "quantidadedetexturacamisa": 0}]}]})");
    ASSERT_EQ(errors.size(), 2u) << ::testing::PrintToString(errors);
    EXPECT_NE(errors[0].find("Shop: lojaroupa.texturasshort: has 1 entries; quantidadetexturashort is 2"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("lojaroupa.quantidadedetexturacamisa: must be 1 or more"), std::string::npos) << errors[1];
}

}  // namespace

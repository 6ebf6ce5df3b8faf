// The clothing store on the character scene: a fresh outfit, paging within bounds, the cap
// and helmet that exclude each other, glasses, leaving for a fee, and saves the scene outgrew.
#include "character/datalojaderoupas.h"

#include "CharacterScene.h"
#include "platform/render/Material.h"
#include "state/DataGame.h"

#include <map>

namespace {

using Kind = datalojaderoupas::Kind;

// The outfit's indexes are static members of datalojaderoupas, while the counts and materials
// belong to the component. The tests therefore read an index through the class and the rest
// through loja().
class datalojaderoupasTest : public CharacterScene {
protected:
    void SetUp() override {
        loadCharacterScene();
        frames(1);
    }
    // Looked up on each call, so after restart() and a new load it gives the store of the new
    // scene.
    datalojaderoupas& loja() { return component<datalojaderoupas>("Shops/Clothes"); }
    // Whether an item shows on both models (and the same on each).
    bool worn(const std::string& item) {
        const bool first = activeSelf("Walking/Person/" + item);
        EXPECT_EQ(first, activeSelf("Motorbike/Rider/" + item)) << item << " differs between the two models";
        return first;
    }
    // A missing material or texture gives "none", so a comparison fails with a readable name and
    // no null is followed.
    static std::string texture(const MaterialRef& m) { return m && m->mainTexture() ? m->mainTexture()->name() : "none"; }
};

TEST_F(datalojaderoupasTest, AFreshInstallWearsNothingAndShowsTheFirstShirtAndShorts) {
    for (const char* item : {"Helmet", "Glasses", "Watch", "Backpack", "Cap"}) EXPECT_FALSE(worn(item)) << item;
    EXPECT_EQ(texture(loja().materialcamisa), "character/shirt-0");
    EXPECT_EQ(texture(loja().materialshort), "character/shorts-0");
    EXPECT_EQ(texture(loja().materialbone), "character/cap-0");
    EXPECT_EQ(datalojaderoupas::camisas, 0);
}

TEST_F(datalojaderoupasTest, PagingStopsAtBothEndsWithoutWrapping) {
    struct Case {
        Kind kind;
        // Refers to the static index itself, so it shows the new value after each paging call.
        int& index;
        // The highest index, not the number of variants: a kind with 4 here has the indexes 0 to
        // 4.
        int highest;
        const char* item;  // null for a kind without objects
        // Null for glasses, which have no material to check; texturePrefix is null along with it.
        MaterialRef material;
        const char* texturePrefix;
    };
    datalojaderoupas& l = loja();
    const Case cases[] = {
        {Kind::Glasses, datalojaderoupas::oculos, l.quantidadeoculos, "Glasses", nullptr, nullptr},
        {Kind::Shirt, datalojaderoupas::camisas, l.quantidadecamisas, nullptr, l.materialcamisa, "character/shirt-"},
        {Kind::Shorts, datalojaderoupas::shorts, l.quantidadeshorts, nullptr, l.materialshort, "character/shorts-"},
        {Kind::Watch, datalojaderoupas::relogio, l.quantidaderelogio, "Watch", l.materialrelogio, "character/watch-"},
        {Kind::Backpack, datalojaderoupas::mochila, l.quantidademochila, "Backpack", l.materialmochila, "character/backpack-"},
        {Kind::Cap, datalojaderoupas::bone, l.quantidadebone, "Cap", l.materialbone, "character/cap-"},
        {Kind::Helmet, datalojaderoupas::capacete, l.quantidadecapacete, "Helmet", l.materialcapacete, "character/helmet-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item ? c.item : c.texturePrefix);
        // Two presses more than needed. With a highest index of 4 the six presses give 1, 2, 3, 4,
        // 4, 4.
        for (int i = 0; i < c.highest + 2; ++i) l.proximo(c.kind);
        EXPECT_EQ(c.index, c.highest) << "next at the highest index changes nothing";
        if (c.item) {
            EXPECT_TRUE(worn(c.item));
        }
        if (c.material) {
            EXPECT_EQ(texture(c.material), c.texturePrefix + std::to_string(c.highest));
        }
        // Ending at 0 also clears the way for the next row: a cap still worn would be taken off by
        // the helmet's paging.
        for (int i = 0; i < c.highest + 2; ++i) l.anterior(c.kind);
        EXPECT_EQ(c.index, 0) << "previous at 0 changes nothing";
        if (c.item) {
            EXPECT_FALSE(worn(c.item)) << "back at 0 the item comes off";
        }
        if (c.material) {
            EXPECT_EQ(texture(c.material), std::string(c.texturePrefix) + "0");
        }
    }
}

TEST_F(datalojaderoupasTest, CapAndHelmetTakeEachOtherOffGoingForwardOnly) {
    datalojaderoupas& l = loja();
    l.proximo(Kind::Helmet);
    l.proximo(Kind::Helmet);
    // The helmet is at 2 here. Paging to the first cap sets the helmet's index to 0 and hides it
    // on both models, but leaves its material alone.
    l.proximo(Kind::Cap);
    EXPECT_EQ(datalojaderoupas::bone, 1);
    EXPECT_EQ(datalojaderoupas::capacete, 0);
    EXPECT_TRUE(worn("Cap"));
    EXPECT_FALSE(worn("Helmet"));
    EXPECT_EQ(texture(l.materialcapacete), "character/helmet-2") << "the helmet taken off keeps its texture";

    // Goes from 0 to 1, not back to the 2 from before: taking the helmet off lost its place.
    l.proximo(Kind::Helmet);
    EXPECT_EQ(datalojaderoupas::capacete, 1);
    EXPECT_EQ(datalojaderoupas::bone, 0);
    EXPECT_FALSE(worn("Cap"));

    // Going back removes nothing else; going forward at the end still removes the other.
    l.proximo(Kind::Cap);
    l.proximo(Kind::Cap);
    l.anterior(Kind::Cap);
    EXPECT_EQ(datalojaderoupas::bone, 1);
    while (datalojaderoupas::capacete < l.quantidadecapacete) l.proximo(Kind::Helmet);
    // Written directly because paging to a cap would take the helmet off, and the two could not be
    // brought together that way.
    datalojaderoupas::bone = 2;  // as a start hook could restore it beside a helmet
    l.proximo(Kind::Helmet);
    EXPECT_EQ(datalojaderoupas::capacete, l.quantidadecapacete);
    EXPECT_EQ(datalojaderoupas::bone, 0) << "the helmet at its last variant still takes the cap off";
}

// Glasses only have objects to show or hide, so the indexes 1 and 2 look the same and only 0 takes
// them off. Stepping back from 2 must therefore leave them on.
TEST_F(datalojaderoupasTest, GlassesTwoLookLikeGlassesOne) {
    loja().proximo(Kind::Glasses);
    EXPECT_TRUE(worn("Glasses"));
    loja().proximo(Kind::Glasses);
    EXPECT_EQ(datalojaderoupas::oculos, 2);
    EXPECT_TRUE(worn("Glasses"));
    loja().anterior(Kind::Glasses);
    EXPECT_TRUE(worn("Glasses"));
    loja().anterior(Kind::Glasses);
    EXPECT_FALSE(worn("Glasses"));
}

TEST_F(datalojaderoupasTest, LeavingSavesTheOutfitAndChargesFiveHundredEvenBelowZero) {
    loja().proximo(Kind::Watch);
    loja().proximo(Kind::Shirt);
    loja().proximo(Kind::Shirt);
    // Less than the fee: 300 - 500 = -200, so neither refusing to leave nor stopping at 0 would
    // pass.
    DataGame::Result = 300;
    loja().sair();
    EXPECT_EQ(DataGame::Result, -200);
    // The keys are not the names of the index members: bone is saved as "bones", camisas as
    // "camisa". Changing one would lose what existing saves hold.
    const std::map<std::string, int> saved{{"bones", 0}, {"capacetes", 0}, {"oculo", 0},   {"camisa", 2},
                                           {"short", 0}, {"relogios", 1},  {"mochilas", 0}};
    for (const auto& [key, value] : saved) {
        // Tells a stored 0 from a key that was never written; five of the seven values are 0.
        EXPECT_TRUE(store->hasKey(key)) << key;
        EXPECT_EQ(store->getInt(key), value) << key;
    }
    loja().sair();
    EXPECT_EQ(DataGame::Result, -700) << "leaving again costs again, though nothing changed";
}

TEST_F(datalojaderoupasTest, OnlyLeavingMakesAChangeSurviveTheNextStore) {
    loja().proximo(Kind::Backpack);
    loja().sair();
    loja().proximo(Kind::Cap);
    loja().proximo(Kind::Shorts);
    EXPECT_TRUE(worn("Cap"));

    // The cap and the shorts were paged after the last sair(), so the new scene finds them as that
    // call saved them, at 0, and the backpack at 1.
    restart();
    loadCharacterScene();
    frames(1);
    EXPECT_EQ(datalojaderoupas::mochila, 1);
    EXPECT_TRUE(worn("Backpack"));
    EXPECT_EQ(datalojaderoupas::bone, 0) << "the cap was paged but never saved";
    EXPECT_FALSE(worn("Cap"));
    EXPECT_EQ(texture(loja().materialshort), "character/shorts-0");
    EXPECT_EQ(texture(loja().materialmochila), "character/backpack-1");
}

TEST_F(datalojaderoupasTest, ASavedIndexTheSceneNoLongerHasStartsFromNothing) {
    store->setInt("camisa", 9);     // past quantidadecamisas (4)
    store->setInt("bones", 2);      // within range: kept
    store->setInt("relogios", -3);  // a hand-edited save
    // SetUp started the store before these values were written, so the scene has to be loaded
    // again for them to be read.
    restart();
    loadCharacterScene();
    frames(1);
    EXPECT_EQ(datalojaderoupas::camisas, 0);
    EXPECT_EQ(texture(loja().materialcamisa), "character/shirt-0");
    EXPECT_EQ(datalojaderoupas::bone, 2);
    EXPECT_TRUE(worn("Cap"));
    EXPECT_EQ(datalojaderoupas::relogio, 0);
    EXPECT_FALSE(worn("Watch"));
    EXPECT_EQ(store->getInt("camisa"), 9) << "the save is left as it was until the player leaves the store";
    EXPECT_TRUE(loggedErrors().empty());
}

TEST_F(datalojaderoupasTest, TextureListsShorterThanTheirCountsAreRefusedAtLoad) {
    // One error for each bad kind. Two shirt textures are one short, because the highest index 2
    // needs the entries 0, 1 and 2. The shorts count of -1 is reported alone, without a second
    // error for its empty list. The other kinds have count 0 and one texture, which is enough. The
    // references all name the object itself, so none is missing.
    const auto errors =
        sceneErrors(R"({"materials": {"m": {}}, "objects": [{"id": "o", "name": "Store", "components": [{"kind": "datalojaderoupas",
        "quantidadecapacete": 0, "quantidadeoculos": 0, "quantidadecamisas": 2, "quantidadeshorts": -1, "quantidaderelogio": 0,
        "quantidademochila": 0, "quantidadebone": 0,
        "relogioperson": "o", "mochilaperson": "o", "oculosperson": "o", "capaceteperson": "o", "boneperson": "o",
        "relogioperson2": "o", "mochilaperson2": "o", "oculosperson2": "o", "capaceteperson2": "o", "boneperson2": "o",
        "materialcamisa": "m", "materialshort": "m", "materialbone": "m", "materialcapacete": "m", "materialrelogio": "m", "materialmochila": "m",
        "texturascamisa": ["a", "b"], "texturasshort": [], "texturaslbone": ["a"], "texturascapacete": ["a"], "texturasrelogio": ["a"],
        "texturasmochila": ["a"]}]}]})");
    // Stops the test here on any other number, since both entries are read below.
    ASSERT_EQ(errors.size(), 2u) << ::testing::PrintToString(errors);
    EXPECT_NE(errors[0].find("Store: datalojaderoupas.quantidadeshorts: must be 0 or more"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("datalojaderoupas.texturascamisa: has 2 entries; quantidadecamisas is 2, so at least 3 are needed"),
              std::string::npos)
        << errors[1];
}

}  // namespace

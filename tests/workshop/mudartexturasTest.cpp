// The speaker-texture pager on the workshop scene: its range, the panel that follows the
// textured speaker box, and the load-time rule on its textures.
#include "workshop/mudartexturas.h"

#include "workshop/WorkshopFixture.h"

namespace {

// Pages the speaker texture and checks the shared index, the material's texture, the number label
// and the panel. Paging changes only the index; the tests run a frame before they read the texture
// and label. The panel depends on whether one speaker box is shown, not on the texture.
class mudartexturasTest : public WorkshopFixture {
protected:
    mudartexturas& pager() { return component<mudartexturas>("Garage/SpeakerTextures"); }
    std::string texture() { return pager().materialmudar->mainTexture()->name(); }
};

// quantidadetexturas is the highest index, not a count: 3 means the four textures 0 to 3. The loop
// presses Proximo four times, and the last press, made at 3, must leave the index there.
TEST_F(mudartexturasTest, TheIndexRunsFromZeroToTheConfiguredHighestAndPicksTheTexture) {
    frames(1);
    ASSERT_EQ(pager().quantidadetexturas, 3);
    pager().Anterior();
    EXPECT_EQ(DataGame::indexsomtextura, 0);
    const std::vector<std::string> names = {"speakers/preto", "speakers/vermelho", "speakers/azul", "speakers/cromado"};
    for (int i = 0; i <= 3; ++i) {
        frames(1);
        EXPECT_EQ(texture(), names[size_t(i)]);
        EXPECT_EQ(text("UI/Sound/Texture/Number"), std::to_string(i));
        pager().Proximo();
    }
    EXPECT_EQ(DataGame::indexsomtextura, 3);
}

TEST_F(mudartexturasTest, ThePanelFollowsTheTexturedSpeakerBoxAtTheNextFrame) {
    frames(1);
    EXPECT_FALSE(object("UI/Sound/Texture").activeSelf());
    // The sound shop's frame hook shows box 2 just before the pager's runs.
    DataGame::IndexCaixas = 2;
    frames(1);
    EXPECT_TRUE(object("UI/Sound/Texture").activeSelf());
    DataGame::IndexCaixas = 3;
    frames(1);
    EXPECT_FALSE(object("UI/Sound/Texture").activeSelf());
    // With the sound shop off nothing resets the boxes, so box 2 can be shown by hand while the
    // index still says 3. The panel appears, which proves that it follows the box and not the
    // index.
    object("Garage/SoundShop").setActive(false);
    object("Car/Som/Som2").setActive(true);
    frames(1);
    EXPECT_TRUE(object("UI/Sound/Texture").activeSelf());
}

TEST_F(mudartexturasTest, ATextureIndexFromTheSaveBeyondTheTexturesStartsAtTextureZero) {
    DataGame::indexsomtextura = 7;  // as loaded from the save by the game state
    frames(1);
    EXPECT_EQ(DataGame::indexsomtextura, 0);
    EXPECT_EQ(texture(), "speakers/preto");
    EXPECT_EQ(loggedWarnings().size(), 1u);
}

TEST_F(mudartexturasTest, FewerTexturesThanPagingReachesAreRefusedAtLoad) {
    // Object w stands for every reference the pager needs, which leaves the missing fourth texture
    // as the only error.
    const auto errors = sceneErrors(R"({"materials": {"m": {"shader": "Standard"}}, "objects": [
        {"id": "w", "name": "W", "components": [{"kind": "TextLabel"}, {"kind": "Button"}]},
        {"id": "p", "name": "Pager", "components": [{"kind": "mudartexturas", "materialmudar": "m", "texturas": ["a", "b", "c"],
            "proximo": "w", "anterior": "w", "paneltextura": "w", "somdatextura": "w", "quantidadetexturas": 3,
            "mostrartexturaatual": "w"}]}]})");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Pager: mudartexturas.texturas: has 3 entries; paging reaches index 3, so at least 4 are needed"),
              std::string::npos)
        << errors[0];
}

}  // namespace

// The player's controller mappings (gamecontrollerdb.txt): a line for a pad SDL does not know
// reaches SDL by that name, other platforms' lines are passed over, and a bad line or a file too
// large is named with where and what; the pads plugged in and the controls menu's words for them.
#include "platform/input/Gamepads.h"

#include "platform/store/TempFolder.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <fstream>

namespace {

class GamepadsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError(); }
    void TearDown() override { SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER); }
    void write(const std::string& text) { std::ofstream(file, std::ios::binary) << text; }
    TempFolder folder;
    std::filesystem::path file = folder / "gamecontrollerdb.txt";
};

TEST_F(GamepadsTest, AMappingLineGivesSdlThePadByItsNameAndBadLinesAreNamed) {
    // A pad SDL has no mapping for (SDL maps no virtual joystick by its file, so a made-up one).
    const char* const guid = "0300f66044656d6f2050616420303100";
    ASSERT_EQ(SDL_GameControllerMappingForGUID(SDL_JoystickGetGUIDFromString(guid)), nullptr);
    write(std::string("# mappings for the pads of this machine\n\n") +
          "03000000de2800000112000001000000,Other platform pad,a:b0,b:b1,platform:Windows,\n" + guid +
          ",Roda de Teste,a:b0,b:b1,x:b2,y:b3,leftx:a0,lefty:a1,platform:" + SDL_GetPlatform() + ",\r\n" + "this is not a mapping\n");
    std::string error;
    const auto read = gamepads::addMappings(file, error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->added, 1);
    EXPECT_EQ(read->skipped, 1);
    ASSERT_EQ(read->problems.size(), 1u);
    EXPECT_EQ(read->problems[0].rfind(file.string() + ":5: not a controller mapping", 0), 0u) << read->problems[0];
    char* mapping = SDL_GameControllerMappingForGUID(SDL_JoystickGetGUIDFromString(guid));
    ASSERT_NE(mapping, nullptr);
    EXPECT_NE(std::string(mapping).find(",Roda de Teste,a:b0,b:b1,x:b2,y:b3,leftx:a0,lefty:a1"), std::string::npos) << mapping;
    SDL_free(mapping);
}

TEST_F(GamepadsTest, AJoystickWithoutAMappingIsListedByNameAsUnmapped) {
    EXPECT_TRUE(gamepads::connected().empty());
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 4, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    const std::vector<gamepads::Pad> pads = gamepads::connected();
    ASSERT_EQ(pads.size(), 1u);
    EXPECT_EQ(pads[0].name, SDL_JoystickNameForIndex(index));
    EXPECT_FALSE(pads[0].mapped);
    SDL_JoystickDetachVirtual(index);
}

TEST_F(GamepadsTest, AFileThatCannotBeReadOrIsTooLargeIsRefusedWithItsName) {
    std::string error;
    EXPECT_FALSE(gamepads::addMappings(file, error));
    EXPECT_EQ(error.rfind(file.string() + ": cannot be read", 0), 0u) << error;
    write("");
    std::filesystem::resize_file(file, gamepads::MostMappingBytes + 1);
    error.clear();
    EXPECT_FALSE(gamepads::addMappings(file, error));
    EXPECT_NE(error.find("larger than 8 MiB"), std::string::npos) << error;
}

TEST(GamepadsText, TheControlsMenuNamesThePadsAndSaysWhichHaveNoMapping) {
    EXPECT_EQ(gamepads::connectedText({}), "Nenhum controle conectado");
    EXPECT_EQ(gamepads::connectedText({{"Pad A", true}}), "Controle: Pad A");
    EXPECT_EQ(gamepads::connectedText({{"Pad A", true}, {"Stick B", false}}), "Controles: Pad A, Stick B (sem mapeamento)");
}

}  // namespace

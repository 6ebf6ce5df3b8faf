// The character test scene (tests/scenes/character.json) loaded into the engine fixture.
#pragma once
#include "support/EngineFixture.h"

#include <fstream>
#include <sstream>

// Reads the character scene's JSON from the source tree and loads it into the engine fixture as
// "character". Derived fixtures call loadCharacterScene() first and then look objects up by their
// path in the scene.
class CharacterScene : public EngineFixture {
protected:
    void loadCharacterScene() {
        std::ifstream in(std::string(VILAREJO_SOURCE_DIR) + "/tests/scenes/character.json");
        ASSERT_TRUE(in) << "no tests/scenes/character.json";
        std::ostringstream text;
        text << in.rdbuf();
        loadScene("character", text.str());
    }
    bool active(const std::string& path) { return object(path).activeInHierarchy(); }
    bool activeSelf(const std::string& path) { return object(path).activeSelf(); }
};

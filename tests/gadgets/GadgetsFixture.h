// The gadgets test scene (tests/scenes/gadgets.json) loaded into a fresh engine, with short
// ways to reach its parts.
#pragma once
#include "platform/core/SceneObject.h"
#include "platform/render/LensFlare.h"
#include "platform/ui/Button.h"
#include "support/EngineFixture.h"

#include <fstream>
#include <sstream>
#include <string>

// Tests derive from this class and call loadGadgets before the helpers, which look objects and
// components up by scene path at each call and so report the state of that moment.
class GadgetsFixture : public EngineFixture {
protected:
    void loadGadgets() {
        std::ifstream in(std::string(VILAREJO_SOURCE_DIR) + "/tests/scenes/gadgets.json");
        // A failed ASSERT_TRUE returns from loadGadgets at once, so an empty text never reaches
        // loadScene.
        ASSERT_TRUE(in) << "no gadgets scene";
        std::ostringstream text;
        text << in.rdbuf();
        loadScene("gadgets", text.str());
    }
    float brightness(const std::string& path) { return component<LensFlare>(path).brightness; }
    bool active(const std::string& path) { return object(path).activeInHierarchy(); }
    void click(const std::string& path) { ASSERT_TRUE(component<Button>(path).click()) << path << " cannot be clicked"; }
};

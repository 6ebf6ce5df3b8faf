// The workshop test scene, loaded but not yet started, with short ways to its shops.
#pragma once
#include "platform/store/ProgressStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextLabel.h"
#include "state/DataGame.h"
#include "support/EngineFixture.h"

#include <string>

class WorkshopFixture : public EngineFixture {
protected:
    // Loads the scene; the first frame (with every start hook) is the test's to run, so it
    // can prepare the store or the scene first.
    void SetUp() override { loadSceneFile("workshop"); }

    bool active(const std::string& path) { return object(path).activeInHierarchy(); }
    bool click(const std::string& path) { return component<Button>(path).click(); }
    void clickTimes(const std::string& path, int n) {
        for (int i = 0; i < n; ++i) click(path);
    }
    std::string text(const std::string& path) { return component<TextLabel>(path).text; }
};

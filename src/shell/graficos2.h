// The graphics quality buttons: Graficos1 ... Graficos6 apply quality presets 0 ... 5, keep the
// choice in the settings (as the pause menu's quality does), and mark the current preset's button.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/ui/Button.h"

#include <string>
#include <vector>

class graficos2 : public Component {
public:
    // Optional, scene-configured: the buttons of Graficos1 ... Graficos6 in that order; the one of
    // the current preset shows a tick before its label.
    std::vector<Ref<Button>> botoes;

    // Graficos1 ... Graficos6 are registered on this, with the preset index 0 ... 5.
    void Graficos(int preset);

    static void describe(ComponentType<graficos2>& type);

    // What marks the current preset's button.
    static constexpr const char* Mark = "\xE2\x9C\x93 ";  // ✓

protected:
    void onStart() override;
    void onFrame() override;

private:
    std::vector<std::string> labels_;  // the buttons' own labels, unmarked
};

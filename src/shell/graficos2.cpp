// Quality presets by button, kept in the settings and shown on the buttons.
#include "shell/graficos2.h"

#include "platform/render/QualitySettings.h"
#include "platform/core/Log.h"
#include "platform/services/Settings.h"

#include <cmath>

void graficos2::onStart() {
    // The choice of an earlier run holds from the menu on, not only once a pause menu starts.
    const float saved = settingNumber(setting::QualityPreset, 0, QualitySettings::PresetCount - 1, -1);
    if (saved >= 0) QualitySettings::of(engine()).setLevel(int(std::lround(saved)));
    for (const Ref<Button>& b : botoes) labels_.push_back(b ? b->label : std::string());
    onFrame();
}

void graficos2::onFrame() {
    // Every frame, so a choice made elsewhere (the pause menu) shows here too.
    const int level = QualitySettings::of(engine()).level();
    for (size_t i = 0; i < botoes.size() && i < labels_.size(); ++i)
        if (Button* b = botoes[i].get()) b->label = (int(i) == level ? Mark : "") + labels_[i];
}

void graficos2::Graficos(int preset) {
    if (!QualitySettings::of(engine()).setLevel(preset)) return;
    Settings::global().set(setting::QualityPreset, std::to_string(preset));
    std::string error;
    if (!Settings::global().write(Settings::defaultPath(), {setting::QualityPreset}, error))
        logWarning("The setting " + std::string(setting::QualityPreset) + " was not saved: " + error);
}

void graficos2::describe(ComponentType<graficos2>& type) {
    type.field("botoes", &graficos2::botoes).setOptional();
    for (int n = 1; n <= QualitySettings::PresetCount; ++n)
        type.operation("Graficos" + std::to_string(n), [n](graficos2& g) { g.Graficos(n - 1); });
}

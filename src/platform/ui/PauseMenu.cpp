// The pause menu's operations and the settings they keep.
#include "platform/ui/PauseMenu.h"

#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/render/QualitySettings.h"
#include "platform/services/Application.h"
#include "platform/core/Log.h"
#include "platform/services/Settings.h"
#include "platform/services/Catalogue.h"

#include <array>
#include <cmath>

namespace {
// The presets as the menu's quality buttons name them, lowest first.
const std::array<const char*, QualitySettings::PresetCount> PresetNames = {"Muito baixo", "Baixo", "Médio", "Alto", "Muito alto", "Ultra"};

std::string number(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3g", double(v));
    return text;
}
}  // namespace

void PauseMenu::onStart() {
    // The player's choices of earlier runs hold in every scene with a pause menu.
    const float v = settingNumber(setting::SoundVolume, 0, 1, 1);
    audio::setListenerVolume(engine(), v);
    if (volume) volume->setValueWithoutNotify(v);
    const float q = settingNumber(setting::QualityPreset, 0, QualitySettings::PresetCount - 1, -1);
    if (q >= 0) QualitySettings::of(engine()).setLevel(int(std::lround(q)));
    const int level = QualitySettings::of(engine()).level();
    if (quality) quality->setValueWithoutNotify(float(level));
    showQualityName(level);
    if (traffic) traffic->setValueWithoutNotify(settingNumber(setting::TrafficDensity, 0, 2, 1));
    if (language) language->label = Catalogue::name(Catalogue::global().language());
    if (panel) panel->setActive(false);
}

void PauseMenu::Open() {
    if (panel) panel->setActive(true);
}

void PauseMenu::Resume() {
    controls_ = false;
    if (panel) panel->setActive(false);
}

void PauseMenu::Toggle() {
    if (controls_)
        controls_ = false;
    else if (isOpen())
        Resume();
    else
        Open();
}

void PauseMenu::SetVolume(float v) {
    v = std::clamp(v, 0.0f, 1.0f);
    audio::setListenerVolume(engine(), v);
    save(setting::SoundVolume, number(v));
}

void PauseMenu::SetQuality(int preset) {
    if (!QualitySettings::of(engine()).setLevel(preset)) return;
    showQualityName(preset);
    save(setting::QualityPreset, std::to_string(preset));
}

void PauseMenu::SetTrafficDensity(float share) { save(setting::TrafficDensity, number(std::clamp(share, 0.0f, 2.0f))); }

void PauseMenu::NextLanguage() {
    Catalogue& c = Catalogue::global();
    const auto next = c.language() == Catalogue::Language::Portuguese ? Catalogue::Language::English : Catalogue::Language::Portuguese;
    c.setLanguage(next);
    if (language) language->label = Catalogue::name(next);
    save(setting::Language, Catalogue::code(next));
}

void PauseMenu::ShowControls() { controls_ = true; }
void PauseMenu::HideControls() { controls_ = false; }

void PauseMenu::BackToMenu() {
    Resume();
    engine().loadScene(menuScene);
}

void PauseMenu::Quit() { Application::of(engine()).quit(); }

bool PauseMenu::isOpen() const { return panel && panel->activeInHierarchy(); }

PauseMenu* PauseMenu::in(Engine& engine) {
    for (PauseMenu* p : engine.findComponents<PauseMenu>())
        if (p->isActiveAndEnabled()) return p;
    return nullptr;
}

bool PauseMenu::openIn(Engine& engine) {
    const PauseMenu* p = in(engine);
    return p && p->isOpen();
}

void PauseMenu::save(const char* key, const std::string& value) {
    Settings::global().set(key, value);
    std::string error;
    if (!Settings::global().write(Settings::defaultPath(), {key}, error))
        logWarning("The setting " + std::string(key) + " was not saved: " + error);
}

void PauseMenu::showQualityName(int preset) {
    if (qualityName && preset >= 0 && preset < QualitySettings::PresetCount) qualityName->text = PresetNames[size_t(preset)];
}

void PauseMenu::describe(ComponentType<PauseMenu>& type) {
    type.field("panel", &PauseMenu::panel);
    type.field("menuScene", &PauseMenu::menuScene).setOptional();
    type.field("volume", &PauseMenu::volume).setOptional();
    type.field("quality", &PauseMenu::quality).setOptional();
    type.field("traffic", &PauseMenu::traffic).setOptional();
    type.field("qualityName", &PauseMenu::qualityName).setOptional();
    type.field("language", &PauseMenu::language).setOptional();
    type.operation("Open", &PauseMenu::Open);
    type.operation("Resume", &PauseMenu::Resume);
    type.operation("Toggle", &PauseMenu::Toggle);
    type.operation("SetVolume", &PauseMenu::SetVolume);
    type.operation("SetQuality", &PauseMenu::SetQuality);
    type.operation("SetTrafficDensity", &PauseMenu::SetTrafficDensity);
    type.operation("NextLanguage", &PauseMenu::NextLanguage);
    type.operation("ShowControls", &PauseMenu::ShowControls);
    type.operation("HideControls", &PauseMenu::HideControls);
    type.operation("BackToMenu", &PauseMenu::BackToMenu);
    type.operation("Quit", &PauseMenu::Quit);
}

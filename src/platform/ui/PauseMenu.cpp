// The pause menu's operations and the settings they keep.
#include "platform/ui/PauseMenu.h"

#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/render/QualitySettings.h"
#include "platform/services/Application.h"
#include "platform/core/Log.h"
#include "platform/services/DayCycle.h"
#include "platform/services/Settings.h"
#include "platform/services/Catalogue.h"

#include <array>
#include <cmath>

namespace {
// The weather button's round, as the settings name them.
const std::array<const char*, 5> WeatherCodes = {"clear", "overcast", "rain", "fog", "changing"};
constexpr const char* ChangingLabel = "Variável";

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
    DayCycle& day = DayCycle::of(engine());
    day.setDayMinutes(settingNumber(setting::DayLength, 0, DayCycle::LongestDay, DayCycle::LongestDay));
    applyWeather(Settings::global().getString(setting::Weather));
    showDay();
    if (panel) panel->setActive(false);
}

void PauseMenu::Open() {
    showDay();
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

void PauseMenu::SetTimeOfDay(float hours) {
    if (!std::isfinite(hours)) return;
    DayCycle::of(engine()).setHours(std::clamp(hours, 0.0f, 24.0f));
}

void PauseMenu::SetDayLength(float minutes) {
    if (!std::isfinite(minutes)) return;
    DayCycle::of(engine()).setDayMinutes(minutes);
    save(setting::DayLength, number(DayCycle::of(engine()).dayMinutes()));
    showDay();
}

void PauseMenu::NextWeather() {
    const std::string now = Settings::global().getString(setting::Weather);
    size_t i = 0;
    while (i < WeatherCodes.size() && now != WeatherCodes[i]) ++i;
    const std::string next = WeatherCodes[i < WeatherCodes.size() ? (i + 1) % WeatherCodes.size() : 1];
    applyWeather(next);
    save(setting::Weather, next);
    showDay();
}

void PauseMenu::applyWeather(const std::string& code) {
    DayCycle& day = DayCycle::of(engine());
    day.setChanging(code == "changing");
    if (const auto w = DayCycle::parse(code)) day.setWeather(*w);
}

void PauseMenu::showDay() {
    const DayCycle& day = DayCycle::of(engine());
    if (timeOfDay) timeOfDay->setValueWithoutNotify(day.hours());
    if (dayLength) dayLength->setValueWithoutNotify(day.dayMinutes());
    if (dayLengthName) dayLengthName->text = day.dayMinutes() > 0 ? number(day.dayMinutes()) + " min" : "Parado";
    if (weather) weather->label = day.changing() ? ChangingLabel : DayCycle::label(day.weather());
}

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
    type.field("timeOfDay", &PauseMenu::timeOfDay).setOptional();
    type.field("dayLength", &PauseMenu::dayLength).setOptional();
    type.field("dayLengthName", &PauseMenu::dayLengthName).setOptional();
    type.field("weather", &PauseMenu::weather).setOptional();
    type.operation("Open", &PauseMenu::Open);
    type.operation("Resume", &PauseMenu::Resume);
    type.operation("Toggle", &PauseMenu::Toggle);
    type.operation("SetVolume", &PauseMenu::SetVolume);
    type.operation("SetQuality", &PauseMenu::SetQuality);
    type.operation("SetTrafficDensity", &PauseMenu::SetTrafficDensity);
    type.operation("NextLanguage", &PauseMenu::NextLanguage);
    type.operation("SetTimeOfDay", &PauseMenu::SetTimeOfDay);
    type.operation("SetDayLength", &PauseMenu::SetDayLength);
    type.operation("NextWeather", &PauseMenu::NextWeather);
    type.operation("ShowControls", &PauseMenu::ShowControls);
    type.operation("HideControls", &PauseMenu::HideControls);
    type.operation("BackToMenu", &PauseMenu::BackToMenu);
    type.operation("Quit", &PauseMenu::Quit);
}

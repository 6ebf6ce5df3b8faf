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
#include <functional>
#include <memory>
#include <vector>

namespace {
// The weather button's round, as the settings name them.
const std::array<const char*, 5> WeatherCodes = {"clear", "overcast", "rain", "fog", "changing"};
constexpr const char* ChangingLabel = "Variável";

// The presets as the menu's quality buttons name them, lowest first.
const std::array<const char*, QualitySettings::PresetCount> PresetNames = {"Muito baixo", "Baixo", "Médio", "Alto", "Muito alto", "Ultra"};

// Three significant digits, for the settings and the day length label alike: 0.7256 becomes
// "0.726" and 7 becomes "7".
std::string number(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3g", double(v));
    return text;
}
}  // namespace

// Each stored setting is applied first and then shown on its control. The controls are filled
// without notifying, so that showing a value does not set off the operation bound to it and save
// the setting again.
void PauseMenu::onStart() {
    // The player's choices of earlier runs hold in every scene with a pause menu.
    const float v = settingNumber(setting::SoundVolume, 0, 1, 1);
    audio::setListenerVolume(engine(), v);
    if (volume) volume->setValueWithoutNotify(v);
    // The fallback of -1 lies outside the presets, so "nothing stored" can be told from preset 0
    // and leaves the engine's level alone.
    const float q = settingNumber(setting::QualityPreset, 0, QualitySettings::PresetCount - 1, -1);
    if (q >= 0) QualitySettings::of(engine()).setLevel(int(std::lround(q)));
    // Read back rather than taken from q, so the slider and the name show the level in force even
    // when no setting was applied.
    const int level = QualitySettings::of(engine()).level();
    if (quality) quality->setValueWithoutNotify(float(level));
    showQualityName(level);
    // Index i means the same slider in both lists. settingSliders_ may be the shorter one, as it
    // grows only when a field's accessor in describe() is called.
    for (size_t i = 0; i < settingSliders_.size() && i < sliders().size(); ++i) {
        const PauseMenuSlider& s = sliders()[i];
        if (settingSliders_[i]) settingSliders_[i]->setValueWithoutNotify(settingNumber(s.key, s.lo, s.hi, s.fallback));
    }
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

// Clears the controls flag too, so the menu does not come back later with the controls still
// showing.
void PauseMenu::Resume() {
    controls_ = false;
    if (panel) panel->setActive(false);
}

// Goes back one step at a time: with the controls showing, the first call leaves them and the
// second closes the menu.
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

// A preset that setLevel refuses changes neither the name shown nor the stored setting.
void PauseMenu::SetQuality(int preset) {
    if (!QualitySettings::of(engine()).setLevel(preset)) return;
    showQualityName(preset);
    save(setting::QualityPreset, std::to_string(preset));
}

// Only stores the value, clamped to the slider's range; nothing is applied here. An index past the
// list is ignored.
void PauseMenu::SetSetting(size_t index, float value) {
    if (index >= sliders().size()) return;
    const PauseMenuSlider& s = sliders()[index];
    save(s.key.c_str(), number(std::clamp(value, s.lo, s.hi)));
}

// Moves the clock without saving it, unlike the day's length. NaN has to be refused first because
// clamp would let it through.
void PauseMenu::SetTimeOfDay(float hours) {
    if (!std::isfinite(hours)) return;
    DayCycle::of(engine()).setHours(std::clamp(hours, 0.0f, 24.0f));
}

void PauseMenu::SetDayLength(float minutes) {
    if (!std::isfinite(minutes)) return;
    DayCycle::of(engine()).setDayMinutes(minutes);
    // Saves the length the day cycle reports after the change, not the argument, so the setting
    // matches what is in force.
    save(setting::DayLength, number(DayCycle::of(engine()).dayMinutes()));
    showDay();
}

void PauseMenu::NextWeather() {
    const std::string now = Settings::global().getString(setting::Weather);
    size_t i = 0;
    while (i < WeatherCodes.size() && now != WeatherCodes[i]) ++i;
    // "fog" (3) leads to "changing" (4), and "changing" wraps round to "clear" (0). A stored code
    // that is not in the round leaves i at 5 and goes to "overcast" (1), as if the weather had
    // been clear.
    const std::string next = WeatherCodes[i < WeatherCodes.size() ? (i + 1) % WeatherCodes.size() : 1];
    applyWeather(next);
    save(setting::Weather, next);
    showDay();
}

// Every code but "changing" turns the changing weather off. A code that parse does not know leaves
// the current weather as it was.
void PauseMenu::applyWeather(const std::string& code) {
    DayCycle& day = DayCycle::of(engine());
    day.setChanging(code == "changing");
    if (const auto w = DayCycle::parse(code)) day.setWeather(*w);
}

// Copies the day cycle's state to whichever controls the scene has. Call it after changing the
// day, since the controls do not follow by themselves. A length of 0 reads "Parado" instead of a
// number of minutes.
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

// A menu without a panel never counts as open, nor does one whose panel sits under a hidden
// parent.
bool PauseMenu::isOpen() const { return panel && panel->activeInHierarchy(); }

namespace {

// The engine's pause menus in use, in the order they were switched on.
struct LiveMenus : EngineModule {
    // Plain pointers that own nothing: onEnable adds a menu and onDisable must take it out before
    // it goes away.
    std::vector<PauseMenu*> list;
};

}  // namespace

// The first menu switched on in an engine makes the list, which is kept as a module so that each
// engine has its own.
void PauseMenu::onEnable() {
    LiveMenus* live = engine().module<LiveMenus>();
    if (!live) live = &static_cast<LiveMenus&>(engine().addModule(std::make_unique<LiveMenus>()));
    live->list.push_back(this);
}

void PauseMenu::onDisable() {
    if (LiveMenus* live = engine().module<LiveMenus>()) std::erase(live->list, this);
}

PauseMenu* PauseMenu::in(Engine& engine) {
    const LiveMenus* live = engine.module<LiveMenus>();
    if (!live || live->list.empty()) return nullptr;
    // With a single menu listed there is no need to search the engine's components.
    if (live->list.size() == 1) return live->list.front()->isActiveAndEnabled() ? live->list.front() : nullptr;
    // Of several, the first made, which only the engine's own list knows.
    for (PauseMenu* p : engine.findComponents<PauseMenu>())
        if (p->isActiveAndEnabled()) return p;
    return nullptr;
}

namespace {
// Built on the first call, so a slider can be added even while another file's static objects are
// being initialised.
std::vector<PauseMenuSlider>& addedSliders() {
    static std::vector<PauseMenuSlider> list;
    return list;
}
}  // namespace

// The field name identifies a slider. Adding the same field again replaces it in place, which
// keeps its index; settingSliders_ and the operations made in describe() go by that index. Add
// sliders before describe() runs, because it registers only those present then. A new one may also
// move the list, so keep no reference to an element across this call.
void PauseMenu::addSlider(PauseMenuSlider slider) {
    std::vector<PauseMenuSlider>& list = addedSliders();
    for (PauseMenuSlider& s : list)
        if (s.field == slider.field) {
            s = std::move(slider);
            return;
        }
    list.push_back(std::move(slider));
}

const std::vector<PauseMenuSlider>& PauseMenu::sliders() { return addedSliders(); }

bool PauseMenu::openIn(Engine& engine) {
    const PauseMenu* p = in(engine);
    return p && p->isOpen();
}

// The value is set in memory first, so when the write fails it still holds for this run and only a
// warning is logged.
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
    // The game's settings' sliders, each in a field of its own.
    for (size_t i = 0; i < sliders().size(); ++i) {
        // Grows the menu's list on demand: asking for slider 2 of an empty list makes three empty
        // references. A later growth may move them, so the returned reference is for immediate
        // use.
        const auto at = [i](PauseMenu& m) -> Ref<Slider>& {
            if (m.settingSliders_.size() <= i) m.settingSliders_.resize(i + 1);
            return m.settingSliders_[i];
        };
        type.field<Ref<Slider>>(sliders()[i].field, std::function<Ref<Slider>&(PauseMenu&)>(at)).setOptional();
    }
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
    // Each operation captures its index by value and hands it to SetSetting, which looks the
    // slider up again when called.
    for (size_t i = 0; i < sliders().size(); ++i)
        type.operation(sliders()[i].operation, std::function<void(PauseMenu&, float)>([i](PauseMenu& m, float v) { m.SetSetting(i, v); }));
    type.operation("NextLanguage", &PauseMenu::NextLanguage);
    type.operation("SetTimeOfDay", &PauseMenu::SetTimeOfDay);
    type.operation("SetDayLength", &PauseMenu::SetDayLength);
    type.operation("NextWeather", &PauseMenu::NextWeather);
    type.operation("ShowControls", &PauseMenu::ShowControls);
    type.operation("HideControls", &PauseMenu::HideControls);
    type.operation("BackToMenu", &PauseMenu::BackToMenu);
    type.operation("Quit", &PauseMenu::Quit);
}

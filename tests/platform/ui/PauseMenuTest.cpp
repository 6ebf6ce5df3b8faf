// The pause menu: its choices go to settings.json at once and hold in the next scene that has
// one; the traffic density scales the traffic's limit; and the town's touch driving buttons.
#include "platform/ui/PauseMenu.h"

#include "platform/audio/Audio.h"
#include "platform/render/QualitySettings.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/services/DayCycle.h"
#include "platform/services/Settings.h"
#include "shell/GameSettings.h"
#include "platform/ui/Button.h"
#include "platform/services/Catalogue.h"
#include "platform/overlay/UiLayer.h"
#include "support/EngineFixture.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include <cstdlib>
#include <unistd.h>

namespace {

using ::testing::HasSubstr;

// Calls the pause menu's methods on small JSON scenes and checks the outcome in the settings file,
// in the running engine and on the menu's own sliders and labels. A new run is imitated by
// resetting the global Settings and loading the file again, followed by a restart and a reload of
// the scene where the scene matters. Settings and Catalogue are global, so what one test leaves in
// them can reach the next. The last test works differently: it sends pointer events through a
// UiLayer to the town's scene and watches which keys are held.
const char* const PauseScene = R"({"objects": [
    {"id": "pause", "name": "PauseMenu", "components": [{"kind": "PauseMenu", "panel": "panel", "volume": "volume", "traffic": "traffic"}], "children": [
        {"id": "panel", "name": "Panel", "children": [
            {"id": "volume", "name": "Volume", "components": [{"kind": "Slider"}]},
            {"id": "traffic", "name": "Traffic", "components": [{"kind": "Slider", "maxValue": 2}]}]}]}]})";

class PauseMenuTest : public EngineFixture {
protected:
    // The settings file lives in a folder of the test's own, never the user's.
    PauseMenuTest() : config(std::filesystem::temp_directory_path() / ("vilarejo-pause-" + std::to_string(::getpid()))) {
        // The value is copied into a string because the setenv below may invalidate the pointer
        // that getenv returned. The optional keeps an unset variable apart from one set to an
        // empty string, so the destructor can restore either.
        const char* was = std::getenv("XDG_CONFIG_HOME");
        if (was) saved = was;
        setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    }
    ~PauseMenuTest() override {
        if (saved)
            setenv("XDG_CONFIG_HOME", saved->c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
        // With an error code remove_all reports a failure instead of throwing, which matters in a
        // destructor; the folder may also never have been created.
        std::error_code ec;
        std::filesystem::remove_all(config, ec);
    }
    std::filesystem::path config;
    std::optional<std::string> saved;
    // Reads the file afresh at each call, so a check sees what is on disk and not what Settings
    // holds in memory. A file that does not exist gives an empty string.
    static std::string settingsFile() {
        std::ifstream in(Settings::defaultPath());
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(PauseMenuTest, ChoicesAreSavedAtOnceAndHoldInTheNextSceneWithAPauseMenu) {
    loadScene("pause", PauseScene);
    frames(1);
    PauseMenu& menu = component<PauseMenu>("PauseMenu");
    EXPECT_FALSE(menu.isOpen());  // hidden until asked for
    menu.Open();
    EXPECT_TRUE(PauseMenu::openIn(*engine));
    menu.SetVolume(0.25f);
    // The traffic's slider is the game's: its operation is the one the scenes name.
    ComponentRegistry::global().find("PauseMenu")->findOperation("SetTrafficDensity")->call(menu, 2.5f);
    // The 2.5 passed in was cut to 2, the top of the slider's range in the scene.
    EXPECT_THAT(settingsFile(), HasSubstr("\"trafficDensity\": \"2\"")) << "kept within its range";
    ComponentRegistry::global().find("PauseMenu")->findOperation("SetTrafficDensity")->call(menu, 1.5f);
    menu.SetQuality(4);
    menu.SetQuality(9);  // no such preset: nothing changes, nothing is saved
    EXPECT_FLOAT_EQ(audio::listenerVolume(*engine), 0.25f);
    // This local is the file's text and hides the fixture's member of the same name, which holds
    // the old environment value.
    const std::string saved = settingsFile();
    EXPECT_THAT(saved, HasSubstr("\"soundVolume\": \"0.25\""));
    EXPECT_THAT(saved, HasSubstr("\"trafficDensity\": \"1.5\""));
    EXPECT_THAT(saved, HasSubstr("\"qualityPreset\": \"4\""));
    EXPECT_FLOAT_EQ(settingNumber(setting::TrafficDensity, 0, 2, 1), 1.5f);

    // A new run: the file read again, the scene started afresh.
    Settings::global().reset();
    std::vector<std::string> problems;
    Settings::global().load(Settings::defaultPath(), problems);
    EXPECT_TRUE(problems.empty());
    restart();
    loadScene("pause", PauseScene);
    frames(1);
    // The menu has not been opened in this run: loading the scene and running one frame is enough
    // to apply the saved volume and quality.
    EXPECT_FLOAT_EQ(audio::listenerVolume(*engine), 0.25f);
    EXPECT_FLOAT_EQ(component<Slider>("PauseMenu/Panel/Volume").value(), 0.25f);
    EXPECT_FLOAT_EQ(component<Slider>("PauseMenu/Panel/Traffic").value(), 1.5f);
    EXPECT_EQ(QualitySettings::of(*engine).level(), 4);
}

TEST_F(PauseMenuTest, TheLanguageButtonSwitchesWhatIsShownAndKeepsTheChoice) {
    const char* const scene = R"({"objects": [
        {"id": "pause", "name": "PauseMenu", "components": [{"kind": "PauseMenu", "panel": "panel", "language": "language"}], "children": [
            {"id": "panel", "name": "Panel", "children": [
                {"id": "language", "name": "Language", "components": [{"kind": "Button", "label": "?"}]}]}]}]})";
    Catalogue& c = Catalogue::global();
    // Sets a known starting language, so the test does not depend on the system's or on an earlier
    // test.
    c.setLanguage(Catalogue::Language::Portuguese);
    loadScene("pause", scene);
    frames(1);
    // The scene's label was "?", so the menu has filled in the language's own name by the end of
    // the first frame.
    EXPECT_EQ(component<Button>("PauseMenu/Panel/Language").label, "Português");
    component<PauseMenu>("PauseMenu").NextLanguage();
    EXPECT_EQ(c.language(), Catalogue::Language::English);
    EXPECT_EQ(component<Button>("PauseMenu/Panel/Language").label, "English");
    EXPECT_THAT(settingsFile(), HasSubstr("\"language\": \"en\""));
    // The next run reads the choice back, whatever the system says.
    Settings::global().reset();
    std::vector<std::string> problems;
    Settings::global().load(Settings::defaultPath(), problems);
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(Catalogue::chosen(), Catalogue::Language::English);
    // The second press goes from English back to Portuguese, closing the round and leaving the
    // catalogue as the test set it.
    component<PauseMenu>("PauseMenu").NextLanguage();
    EXPECT_EQ(c.language(), Catalogue::Language::Portuguese);
    EXPECT_THAT(settingsFile(), HasSubstr("\"language\": \"pt\""));
    // Drops the saved choice from memory so that it does not carry over into later tests.
    Settings::global().reset();
}

TEST_F(PauseMenuTest, TheHourTheDaysLengthAndTheWeatherGoToTheDayAndTheLastTwoAreKept) {
    const char* const scene = R"({"objects": [
        {"id": "pause", "name": "PauseMenu", "components": [{"kind": "PauseMenu", "panel": "panel", "timeOfDay": "time",
          "dayLength": "length", "dayLengthName": "name", "weather": "weather"}], "children": [
            {"id": "panel", "name": "Panel", "children": [
                {"id": "time", "name": "Time", "components": [{"kind": "Slider", "maxValue": 24}]},
                {"id": "length", "name": "Length", "components": [{"kind": "Slider", "maxValue": 24}]},
                {"id": "name", "name": "LengthName", "components": [{"kind": "TextLabel"}]},
                {"id": "weather", "name": "Weather", "components": [{"kind": "Button", "label": "?"}]}]}]}]})";
    loadScene("pause", scene);
    frames(1);
    PauseMenu& menu = component<PauseMenu>("PauseMenu");
    DayCycle& day = DayCycle::of(*engine);
    // The names expected here are Portuguese, so the catalogue has to be in that language when
    // this test runs.
    EXPECT_EQ(component<Button>("PauseMenu/Panel/Weather").label, "Céu limpo");
    EXPECT_EQ(component<TextLabel>("PauseMenu/Panel/LengthName").text, "24 min");
    menu.SetTimeOfDay(21.5f);
    EXPECT_FLOAT_EQ(day.hours(), 21.5f);
    // NaN is ignored rather than stored, so the clock stays at 21.5.
    menu.SetTimeOfDay(NAN);
    EXPECT_FLOAT_EQ(day.hours(), 21.5f);
    // A length of zero is valid and stops the clock: the label reads "Parado" instead of a number
    // of minutes.
    menu.SetDayLength(0);
    EXPECT_FLOAT_EQ(day.dayMinutes(), 0);
    EXPECT_EQ(component<TextLabel>("PauseMenu/Panel/LengthName").text, "Parado");
    // The weather's round, and back to clear.
    const std::pair<const char*, const char*> round[] = {
        {"Nublado", "overcast"}, {"Chuva", "rain"}, {"Neblina", "fog"}, {"Variável", "changing"}, {"Céu limpo", "clear"}};
    // Starting from clear, five presses visit the four other choices and return to clear, so the
    // order of the table above is part of the check.
    for (const auto& [label, code] : round) {
        menu.NextWeather();
        EXPECT_EQ(component<Button>("PauseMenu/Panel/Weather").label, label);
        EXPECT_THAT(settingsFile(), HasSubstr(std::string("\"weather\": \"") + code + "\""));
    }
    // The fourth press had chosen the changing weather; moving on to clear must switch that off
    // again.
    EXPECT_FALSE(day.changing());
    // Two presses from clear pass overcast and stop at rain, a value other than the starting one,
    // so the reload below can show that it was kept.
    menu.NextWeather();
    menu.NextWeather();
    EXPECT_EQ(day.weather(), Weather::Rain);
    // The length was set before all the weather presses, so their saves must have left it in the
    // file.
    EXPECT_THAT(settingsFile(), HasSubstr("\"dayLength\": \"0\""));
    // Opening the menu shows the clock as it stands.
    day.setHours(3);
    // The hour was just changed on the day itself, without going through the menu, so the slider
    // has to pick up the 3 on opening.
    menu.Open();
    EXPECT_FLOAT_EQ(component<Slider>("PauseMenu/Panel/Time").value(), 3);

    // A new run: the length and the weather come back; the hour does not (it is the day's own).
    Settings::global().reset();
    std::vector<std::string> problems;
    Settings::global().load(Settings::defaultPath(), problems);
    EXPECT_TRUE(problems.empty());
    restart();
    loadScene("pause", scene);
    frames(1);
    // Everything is looked up again from here on; the menu and day references were taken before
    // the restart and must not be relied on after it.
    EXPECT_FLOAT_EQ(DayCycle::of(*engine).dayMinutes(), 0);
    EXPECT_EQ(DayCycle::of(*engine).weather(), Weather::Rain);
    // The 3 set earlier is gone, and the day begins at its usual hour.
    EXPECT_FLOAT_EQ(DayCycle::of(*engine).hours(), DayCycle::StartHours);
    EXPECT_FLOAT_EQ(component<Slider>("PauseMenu/Panel/Length").value(), 0);
    Settings::global().reset();
}

TEST_F(PauseMenuTest, TheTownsTouchDrivingButtonsHoldTheirKeysOnlyForAFinger) {
    loadSceneFile("cidade");
    frames(2);
    UiLayer ui;
    // Each pointer event is followed by a draw, and keys are checked only after both. The
    // coordinates belong to the 1280 by 720 size drawn here; another size could put the buttons
    // elsewhere.
    const auto hold = [&](float x, float y, bool touch) {
        ui.pointer({x, y, true, touch});
        ui.draw(*engine, 1280, 720, 0);
    };
    const auto letGo = [&](float x, float y, bool touch) {
        ui.pointer({x, y, false, touch});
        ui.draw(*engine, 1280, 720, 0);
    };
    // The throttle, at the right: a mouse there finds no button, a finger holds "up".
    hold(1224, 470, false);
    EXPECT_FALSE(engine->input().keyHeld("up"));
    letGo(1224, 470, false);
    // The same point as for the mouse, now as a finger, so only the touch flag differs between the
    // two outcomes.
    hold(1224, 470, true);
    EXPECT_TRUE(engine->input().keyHeld("up"));
    EXPECT_TRUE(ui.touchMode());
    // Lifting the finger must release the key, or the car would keep its throttle on.
    letGo(1224, 470, true);
    EXPECT_FALSE(engine->input().keyHeld("up"));
    // Left, at the left.
    hold(56, 570, true);
    // The point is 56 from the left edge, as the throttle's is from the right: 1280 - 1224 = 56.
    EXPECT_TRUE(engine->input().keyHeld("left"));
    letGo(56, 570, true);
    EXPECT_FALSE(engine->input().keyHeld("left"));
}

}  // namespace

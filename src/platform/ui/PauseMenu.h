// The pause menu of a playing scene: opened by its HUD button, Esc or a gamepad's Start, it
// stops the game's clock (the windowed loop runs no frames while it shows) and offers the
// sound volume, the quality preset, the hour, the day's length, the weather, the language, the
// sliders of the settings the game adds (`addSlider`), the controls, the way back to the main
// menu and quitting. Every choice is written to settings.json at once and applied again when a
// scene with a pause menu starts.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextLabel.h"

#include <string>
#include <vector>

class Engine;

// A number setting the pause menu offers on a slider: the menu's field `field` names the
// slider, whose changes call the menu's operation `operation`; the value is kept within
// [lo, hi] under `key` (`fallback` when the settings give no number).
struct PauseMenuSlider {
    std::string field;
    std::string operation;
    std::string key;
    float lo = 0, hi = 1, fallback = 0;
};

class PauseMenu : public Component {
public:
    // Scene-configured.
    ObjectRef panel;  // shown while the game is paused
    std::string menuScene = "menu";
    Ref<Slider> volume;          // 0 to 1
    Ref<Slider> quality;         // 0 to 5, whole numbers
    Ref<TextLabel> qualityName;  // the preset's name beside its slider
    Ref<Button> language;        // names the language shown; a tap takes the next
    Ref<Slider> timeOfDay;       // 0 to 24 hours; follows the clock while the menu is open
    Ref<Slider> dayLength;       // minutes a whole day takes, 0 (stopped) to 24
    Ref<TextLabel> dayLengthName;
    Ref<Button> weather;  // names the weather; a tap takes the next

    void Open();
    void Resume();
    void Toggle();
    void SetVolume(float v);
    void SetQuality(int preset);
    // Keeps the value of the `index`th added slider's setting.
    void SetSetting(size_t index, float value);
    // The hour of the day (not kept: a new run starts in the early afternoon).
    void SetTimeOfDay(float hours);
    void SetDayLength(float minutes);
    // Clear, overcast, rain, fog, changing by itself, then clear again.
    void NextWeather();
    // Portuguese, then English, then Portuguese again: shown from the next frame on.
    void NextLanguage();
    // The controls list (drawn by the interface layer over the pause menu).
    void ShowControls();
    void HideControls();
    void BackToMenu();
    void Quit();

    bool isOpen() const;
    bool controlsShown() const { return controls_ && isOpen(); }

    // The scene's pause menu, if it has one; whether it is open. The menus in use are listed as
    // they are switched on and off, so this looks at those alone.
    static PauseMenu* in(Engine& engine);
    static bool openIn(Engine& engine);

    // Adds a setting's slider to every pause menu: called by the game at start, before the
    // component kinds register (scenes name the field and the operation from then on). A field
    // given again replaces that slider.
    static void addSlider(PauseMenuSlider slider);
    static const std::vector<PauseMenuSlider>& sliders();

    static void describe(ComponentType<PauseMenu>& type);

protected:
    void onStart() override;
    void onEnable() override;
    void onDisable() override;

private:
    void save(const char* key, const std::string& value);
    void showQualityName(int preset);
    void showDay();
    // The weather setting's code applied to the day: "changing" leaves the sky as it is.
    void applyWeather(const std::string& code);
    bool controls_ = false;
    std::vector<Ref<Slider>> settingSliders_ = std::vector<Ref<Slider>>(sliders().size());  // by `sliders()` index
};

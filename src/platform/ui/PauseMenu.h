// The pause menu of a playing scene: opened by its HUD button, Esc or a gamepad's Start, it
// stops the game's clock (the windowed loop runs no frames while it shows) and offers the
// sound volume, the quality preset, the traffic density, the hour, the day's length, the weather,
// the language, the controls, the way back to the main menu and quitting. Every choice is written to settings.json at once and applied
// again when a scene with a pause menu starts.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextLabel.h"

#include <string>

class Engine;

class PauseMenu : public Component {
public:
    // Scene-configured.
    ObjectRef panel;  // shown while the game is paused
    std::string menuScene = "menu";
    Ref<Slider> volume;          // 0 to 1
    Ref<Slider> quality;         // 0 to 5, whole numbers
    Ref<Slider> traffic;         // 0 to 2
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
    void SetTrafficDensity(float share);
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

    // The scene's pause menu, if it has one; whether it is open.
    static PauseMenu* in(Engine& engine);
    static bool openIn(Engine& engine);

    static void describe(ComponentType<PauseMenu>& type);

protected:
    void onStart() override;

private:
    void save(const char* key, const std::string& value);
    void showQualityName(int preset);
    void showDay();
    // The weather setting's code applied to the day: "changing" leaves the sky as it is.
    void applyWeather(const std::string& code);
    bool controls_ = false;
};

// The day that turns and the weather: the hour (0 to 24) moved on by game time at the day's
// length, the weather (clear, overcast, rain, fog) and the road's wetness that follows the
// rain. One per engine; the sky's light, the lamps, the tyres and the pause menu read it.
#pragma once
#include "platform/core/Engine.h"

#include <cstdint>
#include <optional>
#include <string>

enum class Weather { Clear, Overcast, Rain, Fog };

class DayCycle : public EngineModule {
public:
    static constexpr float StartHours = 13;         // early afternoon when nothing says otherwise
    static constexpr float LongestDay = 24;         // minutes of play a whole day takes at most
    static constexpr float WetGrip = 0.75f;         // the tyres' share of their grip on a soaked road
    static constexpr float SoakSeconds = 20;        // rain wets a dry road this fast
    static constexpr float DrySeconds = 90;         // and a soaked one dries this slowly
    static constexpr float WeatherChangeHours = 3;  // a changing sky picks again after this long

    explicit DayCycle(Engine& /*engine*/) {}
    // The engine's day (made on first use).
    static DayCycle& of(Engine& engine);

    float hours() const { return hours_; }
    // Any hour; kept within [0, 24).
    void setHours(float h);
    // Minutes of play a whole day takes: 0 stops the clock; kept within 0 to 24.
    float dayMinutes() const { return dayMinutes_; }
    void setDayMinutes(float minutes);

    Weather weather() const { return weather_; }
    void setWeather(Weather w) { weather_ = w; }
    // Whether the weather picks itself again every few hours of the day.
    bool changing() const { return changing_; }
    void setChanging(bool on) { changing_ = on; }

    // 0 on a dry road to 1 on a soaked one.
    float wetness() const { return wetness_; }
    void setWetness(float w);
    // What the tyres' friction is multiplied by: 1 dry, WetGrip soaked.
    float gripFactor() const { return 1 - (1 - WetGrip) * wetness_; }
    // 0 in daylight, 1 at night: the sun's height turned into how dark it is.
    float darkness() const;
    // Street lamps, lit windows and the traffic's headlights are on from dusk to dawn.
    bool lampsOn() const { return darkness() > 0.35f; }

    void fixedStep(float dt) override;

    // The settings' names of the weathers ("clear", "overcast", "rain", "fog", and "changing"
    // for a sky that changes by itself) and their Portuguese names.
    static const char* code(Weather w);
    static const char* label(Weather w);
    static std::optional<Weather> parse(const std::string& code);

private:
    float hours_ = StartHours;
    float dayMinutes_ = LongestDay;
    Weather weather_ = Weather::Clear;
    bool changing_ = false;
    float wetness_ = 0;
    float sinceChange_ = 0;  // hours of the day since a changing sky last picked
    uint64_t draws_ = 1;
};

// The hour moved on each physics step, the road wetting and drying, a changing sky's picks.
#include "platform/services/DayCycle.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr float Pi = 3.14159265358979f;

struct Named {
    Weather weather;
    const char* code;
    const char* label;
};
constexpr std::array<Named, 4> Weathers = {{{Weather::Clear, "clear", "Céu limpo"},
                                            {Weather::Overcast, "overcast", "Nublado"},
                                            {Weather::Rain, "rain", "Chuva"},
                                            {Weather::Fog, "fog", "Neblina"}}};

}  // namespace

DayCycle& DayCycle::of(Engine& engine) {
    if (DayCycle* d = engine.module<DayCycle>()) return *d;
    return static_cast<DayCycle&>(engine.addModule(std::make_unique<DayCycle>(engine)));
}

void DayCycle::setHours(float h) {
    if (!std::isfinite(h)) return;
    hours_ = std::fmod(std::fmod(h, 24.0f) + 24.0f, 24.0f);
}

void DayCycle::setDayMinutes(float minutes) {
    if (std::isfinite(minutes)) dayMinutes_ = std::clamp(minutes, 0.0f, LongestDay);
}

void DayCycle::setWetness(float w) {
    if (std::isfinite(w)) wetness_ = std::clamp(w, 0.0f, 1.0f);
}

float DayCycle::darkness() const {
    // The sun's height: 1 at noon, 0 at six in the morning and evening, -1 at midnight.
    const float height = std::sin(Pi * (hours_ - 6) / 12);
    const float t = std::clamp((0.3f - height) / 0.45f, 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

void DayCycle::fixedStep(float dt) {
    if (!(dt > 0)) return;
    const float step = dayMinutes_ > 0 ? dt * 24 / (dayMinutes_ * 60) : 0;
    setHours(hours_ + step);
    if (weather_ == Weather::Rain)
        wetness_ = std::min(1.0f, wetness_ + dt / SoakSeconds);
    else
        wetness_ = std::max(0.0f, wetness_ - dt / DrySeconds);
    if (changing_ && step > 0) {
        sinceChange_ += step;
        if (sinceChange_ >= WeatherChangeHours) {
            sinceChange_ = 0;
            // Mostly clear, sometimes grey, now and then rain or fog.
            // Its own draw, so the game's random numbers (the traffic's) go as they would.
            draws_ = draws_ * 6364136223846793005ull + 1442695040888963407ull;
            const float r = float(draws_ >> 40) / float(1 << 24);
            weather_ = r < 0.5f ? Weather::Clear : r < 0.75f ? Weather::Overcast : r < 0.92f ? Weather::Rain : Weather::Fog;
        }
    }
}

const char* DayCycle::code(Weather w) {
    for (const Named& n : Weathers)
        if (n.weather == w) return n.code;
    return "clear";
}

const char* DayCycle::label(Weather w) {
    for (const Named& n : Weathers)
        if (n.weather == w) return n.label;
    return "Céu limpo";
}

std::optional<Weather> DayCycle::parse(const std::string& code) {
    for (const Named& n : Weathers)
        if (code == n.code) return n.weather;
    return std::nullopt;
}

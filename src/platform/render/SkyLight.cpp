// Daylight by the hour: noon blue, orange at dawn and dusk, dark blue at night; then the
// weather: grey under cloud, darker in the rain, pale and thick in the fog.
#include "platform/render/SkyLight.h"

#include "platform/render/Material.h"
#include "platform/render/Skybox.h"
#include "platform/services/DayCycle.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float Pi = 3.14159265358979f;

float smooth(float a, float b, float x) {
    const float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

Vec3 grey(const Vec3& c, float level) { return Vec3(glm::dot(c, Vec3(0.3f, 0.59f, 0.11f)) * level); }

}  // namespace

SkyLight SkyLight::from(const Material* sky, const std::optional<Sun>& sun, const DayCycle* day) {
    SkyLight s;
    float hours = day ? day->hours() : DayCycle::StartHours;
    if (sky && sky->hasFloat("_TimeOfDay")) hours = std::fmod(std::fmod(sky->getFloat("_TimeOfDay"), 24.0f) + 24.0f, 24.0f);
    s.hours = hours;
    // 1 at noon, 0 at six in the morning and the evening, -1 at midnight.
    const float height = std::sin(Pi * (hours - 6) / 12);
    const float light = smooth(-0.15f, 0.35f, height);
    const float dusk = (1 - smooth(0.0f, 0.4f, std::abs(height))) * light;
    s.night = 1 - smooth(-0.25f, 0.3f, height);
    s.zenith = glm::mix(Vec3(0.004f, 0.008f, 0.03f), Vec3(0.20f, 0.42f, 0.82f), light);
    s.horizon = glm::mix(glm::mix(Vec3(0.02f, 0.03f, 0.07f), Vec3(0.68f, 0.80f, 0.94f), light), Vec3(0.95f, 0.55f, 0.30f), dusk * 0.8f);
    s.ground = glm::mix(Vec3(0.015f, 0.015f, 0.015f), Vec3(0.30f, 0.29f, 0.25f), light);
    if (sky) {
        const Color c = sky->color();
        s.tint = Vec4(c.r, c.g, c.b, 1);
        s.rotation = sky->getFloat(Skybox::RotationProperty) * Pi / 180;
    }
    if (sun) {
        s.sunDirection = glm::normalize(sun->direction);
        s.sunColor = sun->color;
    } else {
        // The sun crosses the sky from east (+X) to west through the north, as the hour runs;
        // at night the moon lights the other way, faintly.
        const float angle = Pi * (hours - 6) / 12;
        const Vec3 path = glm::normalize(Vec3(std::cos(angle), std::max(std::sin(angle), 0.0f) * 1.2f + 0.05f, 0.55f));
        const Vec3 moon = glm::normalize(Vec3(-std::cos(angle), std::max(-std::sin(angle), 0.0f) + 0.3f, 0.55f));
        s.sunDirection = light > 0.01f ? path : moon;
        s.sunColor = glm::mix(Vec3(0.05f, 0.06f, 0.10f), glm::mix(Vec3(1.0f, 0.95f, 0.86f), Vec3(1.0f, 0.6f, 0.35f), dusk), light);
    }
    // Under cloud the sun is veiled and the sky goes grey; rain darkens both, fog pales them.
    const Weather w = day ? day->weather() : Weather::Clear;
    float veil = 0, dim = 1;
    if (w == Weather::Overcast) veil = 0.8f, dim = 0.8f, s.cloudCover = 0.85f, s.fogScale = 1.3f;
    if (w == Weather::Rain) veil = 0.9f, dim = 0.6f, s.cloudCover = 1, s.fogScale = 2.2f, s.rain = 1;
    if (w == Weather::Fog) veil = 0.85f, dim = 0.85f, s.cloudCover = 0.6f, s.fogScale = 7;
    if (veil > 0 && !sun) s.sunColor *= 1 - veil;
    s.zenith = glm::mix(s.zenith, grey(s.horizon, 0.9f), veil) * dim;
    s.horizon = glm::mix(s.horizon, grey(s.horizon, 1.0f), veil) * dim;
    s.wetness = day ? day->wetness() : 0;
    const Vec3 tint(s.tint);
    // The veiled sun's light comes back spread over the sky.
    s.skyAmbient = glm::mix(s.horizon, s.zenith, 0.5f) * (0.8f + 0.5f * veil) * tint + Vec3(0.05f) * (1 - s.night * 0.7f);
    s.groundAmbient = s.ground * 0.8f * tint * dim + Vec3(0.04f) * (1 - s.night * 0.7f);
    s.fogColor = s.horizon * tint;
    return s;
}

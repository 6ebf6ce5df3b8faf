// Daylight by the hour: noon blue, orange at dawn and dusk, dark blue at night.
#include "platform/render/SkyLight.h"

#include "platform/render/Material.h"
#include "platform/render/Skybox.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float Pi = 3.14159265358979f;
constexpr float NoonHours = 13;  // when no hour is given: early afternoon

float smooth(float a, float b, float x) {
    const float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

}  // namespace

SkyLight SkyLight::from(const Material* sky, const std::optional<Sun>& sun) {
    SkyLight s;
    const float hours =
        sky && sky->hasFloat("_TimeOfDay") ? std::fmod(std::fmod(sky->getFloat("_TimeOfDay"), 24.0f) + 24.0f, 24.0f) : NoonHours;
    // 1 at noon, 0 at six in the morning and the evening, -1 at midnight.
    const float height = std::sin(Pi * (hours - 6) / 12);
    const float day = smooth(-0.15f, 0.35f, height);
    const float dusk = (1 - smooth(0.0f, 0.4f, std::abs(height))) * day;
    s.zenith = glm::mix(Vec3(0.01f, 0.02f, 0.07f), Vec3(0.20f, 0.42f, 0.82f), day);
    s.horizon = glm::mix(glm::mix(Vec3(0.04f, 0.06f, 0.12f), Vec3(0.68f, 0.80f, 0.94f), day), Vec3(0.95f, 0.55f, 0.30f), dusk * 0.8f);
    s.ground = glm::mix(Vec3(0.03f, 0.03f, 0.03f), Vec3(0.30f, 0.29f, 0.25f), day);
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
        s.sunDirection = day > 0.01f ? path : moon;
        s.sunColor = glm::mix(Vec3(0.12f, 0.14f, 0.22f), glm::mix(Vec3(1.0f, 0.95f, 0.86f), Vec3(1.0f, 0.6f, 0.35f), dusk), day);
    }
    const Vec3 tint(s.tint);
    s.skyAmbient = glm::mix(s.horizon, s.zenith, 0.5f) * 0.8f * tint + Vec3(0.05f);
    s.groundAmbient = s.ground * 0.8f * tint + Vec3(0.04f);
    s.fogColor = s.horizon * tint;
    return s;
}

// The light of the sky: the sun's direction and colour, the sky's zenith, horizon and ground
// colours, ambient light, the fog's colour and thickness, the clouds' cover, the rain and the
// road's wetness, from the hour and the weather (the engine's DayCycle, or a sky material's
// "_TimeOfDay" in hours that holds its scene at that hour), the sky material's "_Rotation"
// and colour (a tint) and the scene's directional light. No GL here.
#pragma once
#include "platform/core/Math.h"

#include <optional>

class DayCycle;
class Material;

struct SkyLight {
    Vec3 sunDirection{0, 1, 0};  // towards the sun
    Vec3 sunColor{1};
    Vec3 zenith{0}, horizon{0}, ground{0};
    Vec3 skyAmbient{0}, groundAmbient{0};
    Vec3 fogColor{0};
    Vec4 tint{1};
    float rotation = 0;    // radians about the vertical
    float hours = 13;      // the hour the light is of
    float fogScale = 1;    // times the distance fog's density
    float cloudCover = 0;  // 0 scattered clouds to 1 a grey sheet
    float rain = 0;        // how hard it rains, 0 to 1 (drawn as streaks)
    float wetness = 0;     // the ground's, 0 dry to 1 soaked
    float night = 0;       // 0 by day to 1 at night: lit windows glow by it

    // `sky` may be null (the default daytime sky); `sun` is the scene's directional light:
    // its direction towards the light and its colour times intensity; `day` the engine's
    // clock and weather (null: early afternoon, clear).
    struct Sun {
        Vec3 direction;
        Vec3 color;
    };
    static SkyLight from(const Material* sky, const std::optional<Sun>& sun, const DayCycle* day = nullptr);
};

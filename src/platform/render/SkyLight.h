// The light of the sky: the sun's direction and colour, the sky's zenith, horizon and ground
// colours, ambient light and the fog's colour, from the scene's sky material ("_Rotation",
// "_TimeOfDay" in hours, its colour as a tint) and its directional light. No GL here.
#pragma once
#include "platform/core/Math.h"

#include <optional>

class Material;

struct SkyLight {
    Vec3 sunDirection{0, 1, 0};  // towards the sun
    Vec3 sunColor{1};
    Vec3 zenith{0}, horizon{0}, ground{0};
    Vec3 skyAmbient{0}, groundAmbient{0};
    Vec3 fogColor{0};
    Vec4 tint{1};
    float rotation = 0;  // radians about the vertical

    // `sky` may be null (the default daytime sky); `sun` is the scene's directional light:
    // its direction towards the light and its colour times intensity.
    struct Sun {
        Vec3 direction;
        Vec3 color;
    };
    static SkyLight from(const Material* sky, const std::optional<Sun>& sun);
};

// The cloud texture (tiling value noise in a few octaves, made once) and the sky's draw.
#include "platform/render/SkyPass.h"

#include "platform/render/GlApi.h"
#include "platform/render/ShaderSources.h"
#include "platform/render/SkyLight.h"
#include "platform/render/TextureCache.h"

#include <glm/gtc/matrix_inverse.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Bakes a tiling cloud texture from noise on the CPU and draws the sky as one triangle without
// vertex data. lattice() hashes grid points, valueNoise() blends the four around a position, and
// init() sums octaves of that into one byte per pixel. init() must succeed before draw(), which
// passes the SkyLight's values to the program and samples the baked texture.
constexpr int CloudSize = 256;

// A random value per lattice point, the lattice wrapping every `period` points.
float lattice(int x, int y, int period, uint32_t seed) {
    // The double modulo wraps negative coordinates too: with period 6, x = -1 becomes 5 and x = 6
    // becomes 0. Unsigned arithmetic lets the products overflow harmlessly.
    uint32_t h = uint32_t((x % period + period) % period) * 374761393u + uint32_t((y % period + period) % period) * 668265263u + seed;
    h = (h ^ (h >> 13)) * 1274126177u;
    return float((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
}

float valueNoise(float x, float y, int period, uint32_t seed) {
    const int ix = int(std::floor(x)), iy = int(std::floor(y));
    float fx = x - float(ix), fy = y - float(iy);
    // The eased fraction has zero slope at both ends, so no creases show along the cell borders.
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    const float a = lattice(ix, iy, period, seed), b = lattice(ix + 1, iy, period, seed);
    const float c = lattice(ix, iy + 1, period, seed), d = lattice(ix + 1, iy + 1, period, seed);
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

}  // namespace

SkyPass::~SkyPass() {
    if (clouds_) glDeleteTextures(1, &clouds_);
    if (emptyArray_) glDeleteVertexArrays(1, &emptyArray_);
}

bool SkyPass::init(GlslDialect dialect, std::string& error) {
    if (!program_.build("sky", dialect, shaders::SkyVertex, shaders::SkyFragment, error)) return false;
    std::vector<unsigned char> pixels(size_t(CloudSize) * CloudSize);
    for (int y = 0; y < CloudSize; ++y)
        for (int x = 0; x < CloudSize; ++x) {
            float v = 0, weight = 0.55f;
            // Each octave's period equals its cell count (6, 12, 24, 48), so the noise at x = 256
            // would equal that at x = 0 and the texture repeats without a seam.
            for (int octave = 0, cells = 6; octave < 4; ++octave, cells *= 2, weight *= 0.5f)
                v += weight *
                     valueNoise(float(x) * float(cells) / CloudSize, float(y) * float(cells) / CloudSize, cells, 17u + uint32_t(octave));
            // The weights add up to 1.03125, so a sum can pass 1 and would not fit the byte
            // unclamped.
            pixels[size_t(y) * CloudSize + size_t(x)] = static_cast<unsigned char>(std::clamp(v, 0.0f, 1.0f) * 255);
        }
    glGenTextures(1, &clouds_);
    glBindTexture(GL_TEXTURE_2D, clouds_);
    uploadMipmapped(pixels.data(), CloudSize, CloudSize, 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    // A core profile refuses to draw without a bound vertex array, even one with no attributes.
    glGenVertexArrays(1, &emptyArray_);
    return true;
}

void SkyPass::draw(const Mat4& viewProj, const SkyLight& sky) {
    program_.use();
    program_.set("uInvViewProj", glm::inverse(viewProj));
    program_.set("uRotation", sky.rotation);
    program_.set("uZenith", sky.zenith);
    program_.set("uHorizon", sky.horizon);
    program_.set("uGround", sky.ground);
    program_.set("uSunDir", sky.sunDirection);
    program_.set("uSunColor", sky.sunColor);
    program_.set("uTint", sky.tint);
    program_.set("uCloudCover", sky.cloudCover);
    program_.set("uNight", sky.night);
    program_.set("uClouds", 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, clouds_);
    glDepthMask(GL_FALSE);
    glBindVertexArray(emptyArray_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    // glClear() obeys the depth mask too, so leaving it off would stop later depth clears.
    glDepthMask(GL_TRUE);
}

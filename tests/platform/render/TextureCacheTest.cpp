// The textures' smaller levels, made on the CPU: each texel the rounded mean of the two by two
// texels above it (a level one texel tall or wide repeats its row or column), down to one texel.
#include "platform/render/TextureCache.h"

#include "platform/render/OffscreenContext.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<unsigned char> level(int index, int width, int height, int channels) {
    std::vector<unsigned char> out(size_t(width) * size_t(height) * size_t(channels));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, index, channels == 1 ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    return out;
}

TEST(TextureCacheTest, EachSmallerLevelIsTheMeanOfTheTexelsAboveIt) {
    std::string why;
    const auto context = OffscreenContext::create(8, 8, why);
    if (!context) GTEST_SKIP() << "no EGL context: " << why;
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);

    // Four by two RGBA: the left square black and white, the right one all 100 but its alpha.
    const std::vector<unsigned char> rgba = {0,   0,   0,   255, 255, 255, 255, 255, 100, 100, 100, 0,  100, 100, 100, 0,
                                             255, 255, 255, 255, 0,   0,   0,   255, 100, 100, 100, 40, 100, 100, 100, 40};
    uploadMipmapped(rgba.data(), 4, 2, 4);
    EXPECT_EQ(level(1, 2, 1, 4), (std::vector<unsigned char>{128, 128, 128, 255, 100, 100, 100, 20}));
    EXPECT_EQ(level(2, 1, 1, 4), (std::vector<unsigned char>{114, 114, 114, 138}));

    // Three by three, one channel: the level below is one texel, from the top left two by two.
    const std::vector<unsigned char> red = {0, 40, 80, 120, 160, 200, 240, 250, 255};
    uploadMipmapped(red.data(), 3, 3, 1);
    EXPECT_EQ(level(0, 3, 3, 1), red);
    EXPECT_EQ(level(1, 1, 1, 1), (std::vector<unsigned char>{80}));
    glDeleteTextures(1, &t);
}

}  // namespace

// Texture upload and the mip bias (the base level, which both GL 3.3 and GL ES 3.0 have).
#include "platform/render/TextureCache.h"

#include "platform/render/GlApi.h"
#include "platform/render/MeshLibrary.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <vector>

// Builds whole mip chains on the CPU, uploads them, and keeps the resulting GL textures in a map
// by name. get() fills the map on first request, and names that fail to load share the one white
// texture, so code walking the map must tell that shared handle apart. Filter and bias settings
// take effect at upload and are reapplied to held textures when they change. Uploads and setting
// changes leave another texture bound.
void uploadMipmapped(const unsigned char* pixels, int width, int height, int channels) {
    const GLint format = channels == 1 ? GL_R8 : GL_RGBA8;
    const GLenum layout = channels == 1 ? GL_RED : GL_RGBA;
    const size_t n = size_t(channels);
    // Rows are packed, but GL's default alignment of 4 would expect a one-channel row of 5 texels
    // to take 8 bytes and skew the image.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, format, width, height, 0, layout, GL_UNSIGNED_BYTE, pixels);
    std::vector<unsigned char> level(pixels, pixels + size_t(width) * size_t(height) * n), next;
    // Runs down to 1x1, since mipmapped sampling needs the complete chain: 5x2 gives 2x1, then
    // 1x1.
    for (int w = width, h = height, l = 1; w > 1 || h > 1; ++l) {
        const int nw = std::max(w / 2, 1), nh = std::max(h / 2, 1);
        next.assign(size_t(nw) * size_t(nh) * n, 0);
        const auto at = [&](int x, int y, size_t c) {
            // Once one side is down to a single texel, 2 * x + 1 would fall outside; the clamp
            // counts the edge texel twice instead.
            return int(level[(size_t(std::min(y, h - 1)) * size_t(w) + size_t(std::min(x, w - 1))) * n + c]);
        };
        for (int y = 0; y < nh; ++y)
            for (int x = 0; x < nw; ++x)
                for (size_t c = 0; c < n; ++c) {
                    const int sum = at(2 * x, 2 * y, c) + at(2 * x + 1, 2 * y, c) + at(2 * x, 2 * y + 1, c) + at(2 * x + 1, 2 * y + 1, c);
                    // Adding 2 rounds to nearest instead of down: a sum of 6 gives 2, not 1.
                    next[(size_t(y) * size_t(nw) + size_t(x)) * n + c] = static_cast<unsigned char>((sum + 2) / 4);
                }
        glTexImage2D(GL_TEXTURE_2D, l, format, nw, nh, 0, layout, GL_UNSIGNED_BYTE, next.data());
        level.swap(next);
        w = nw;
        h = nh;
    }
}

TextureCache::~TextureCache() {
    // Failed names hold the shared white handle, which is deleted once, after the loop.
    for (auto& [name, t] : textures_)
        if (t.texture != white_) glDeleteTextures(1, &t.texture);
    if (white_) glDeleteTextures(1, &white_);
}

TextureCache::Held TextureCache::upload(const unsigned char* rgba, int width, int height) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    uploadMipmapped(rgba, width, height, 4);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, smooth_ ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    // A small texture keeps its last level: the bias never leaves it without pixels.
    int levels = 0;
    // A 256x64 image counts 8 levels, so bias 2 starts at 64x16; a 2x2 image counts 1, so bias 2
    // is cut to 1.
    for (int s = std::max(width, height); s > 1; s /= 2) ++levels;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, std::min(bias_, levels));
    return {t, levels};
}

unsigned TextureCache::white() {
    if (!white_) {
        const unsigned char pixel[4] = {255, 255, 255, 255};
        white_ = upload(pixel, 1, 1).texture;
    }
    return white_;
}

unsigned TextureCache::get(const std::string& name) {
    if (name.empty()) return white();
    if (auto it = textures_.find(name); it != textures_.end()) return it->second.texture;
    ImageData image;
    std::string error;
    Held t;
    if (readTexture(name, image, error)) {
        // PNG rows run top down; GL's first row is the bottom one, where v = 0.
        std::vector<unsigned char> flipped(image.rgba.size());
        const size_t stride = size_t(image.width) * 4;
        for (int y = 0; y < image.height; ++y)
            std::copy_n(&image.rgba[size_t(image.height - 1 - y) * stride], stride, &flipped[size_t(y) * stride]);
        t = upload(flipped.data(), image.width, image.height);
    } else {
        logWarning("The texture " + name + " is drawn white: " + error);
        t.texture = white();
    }
    // Failures are stored too, so a missing image is not read again at each request.
    textures_[name] = t;
    return t.texture;
}

void TextureCache::setSmooth(bool smooth) {
    if (smooth == smooth_) return;
    smooth_ = smooth;
    for (auto& [name, t] : textures_) {
        if (t.texture == white_) continue;
        glBindTexture(GL_TEXTURE_2D, t.texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, smooth_ ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST);
    }
}

void TextureCache::setMipBias(int bias) {
    if (bias == bias_) return;
    bias_ = bias;
    for (auto& [name, t] : textures_) {
        if (t.texture == white_) continue;
        glBindTexture(GL_TEXTURE_2D, t.texture);
        // The stored level count repeats the limit applied at upload, as the image size is no
        // longer known here.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, std::min(bias_, t.levels));
    }
}

// Baking the font atlas and laying out labels.
#include "platform/render/TextLabels.h"

#include "platform/core/Engine.h"
#include "platform/render/GlApi.h"
#include "platform/render/ShaderProgram.h"
#include "platform/render/TransformHistory.h"
#include "platform/services/Catalogue.h"
#include "platform/render/Text3D.h"

#include <stb_truetype.h>

#include <fstream>
#include <iterator>

namespace {

// Bakes one font's glyphs into a single-channel atlas and draws labels as textured quads spanned
// by the caller's right and up vectors. init() must succeed first; until then draw() returns at
// once. For each visible label, draw() looks the text up in the catalogue, decodes it, splits it
// into lines, lays these out in baked pixels and scales the corners into the world. The labels
// share one vertex buffer, refilled before each draw call.
constexpr const char* FontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr int AtlasSize = 512;
constexpr float BakedPixels = 32;
constexpr int FirstChar = 32;
constexpr int CharCount = 224;  // to U+00FF
// A label of size 1 is a quarter of a metre tall.
constexpr float MetresPerSize = 0.25f;

}  // namespace

TextLabels::~TextLabels() {
    if (atlas_) glDeleteTextures(1, &atlas_);
    if (buffer_) glDeleteBuffers(1, &buffer_);
    if (vertexArray_) glDeleteVertexArrays(1, &vertexArray_);
}

bool TextLabels::init(std::string& error) {
    std::ifstream in(FontFile, std::ios::binary);
    const std::vector<unsigned char> font((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that cannot be opened also ends up here, as it yields no bytes.
    if (font.empty()) {
        error = std::string(FontFile) + ": the labels' font cannot be read (fonts-dejavu-core)";
        return false;
    }
    std::vector<unsigned char> pixels(size_t(AtlasSize) * AtlasSize);
    std::vector<stbtt_bakedchar> baked(CharCount);
    // A positive result is the first unused atlas row; zero or less means that some glyphs did not
    // fit.
    if (stbtt_BakeFontBitmap(font.data(), 0, BakedPixels, pixels.data(), AtlasSize, AtlasSize, FirstChar, CharCount, baked.data()) <= 0) {
        error = std::string(FontFile) + ": the glyphs do not fit the labels' atlas";
        return false;
    }
    // Entry i is character FirstChar + i, which draw() relies on. Texture coordinates become 0..1,
    // while offsets, sizes and advances stay in baked pixels.
    for (const stbtt_bakedchar& b : baked)
        glyphs_.push_back({b.x0 / float(AtlasSize), b.y0 / float(AtlasSize), b.x1 / float(AtlasSize), b.y1 / float(AtlasSize), b.xoff,
                           b.yoff, float(b.x1 - b.x0), float(b.y1 - b.y0), b.xadvance});
    glGenTextures(1, &atlas_);
    glBindTexture(GL_TEXTURE_2D, atlas_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, AtlasSize, AtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE, pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenVertexArrays(1, &vertexArray_);
    glBindVertexArray(vertexArray_);
    glGenBuffers(1, &buffer_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 5 * sizeof(float), nullptr);
    glEnableVertexAttribArray(2);
    // Five floats a vertex, position then texture coordinates, in the order corner() appends them.
    // The vertex array remembers buffer_, so draw() can refill it without setting the pointers
    // again.
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 5 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
    glBindVertexArray(0);
    ready_ = true;
    return true;
}

std::vector<uint32_t> TextLabels::decodeUtf8(const std::string& text) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits give the number of bytes to follow; a stray continuation byte
        // gives -1.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        uint32_t cp = extra == 0 ? c : extra == 1 ? c & 0x1F : extra == 2 ? c & 0x0F : c & 0x07;
        bool ok = extra >= 0 && i + size_t(extra) < text.size();
        for (int k = 1; ok && k <= extra; ++k) {
            const auto n = static_cast<unsigned char>(text[i + size_t(k)]);
            // Continuation bytes start with the bits 10 and add six bits each: C3 A9 gives 3, then
            // 3 * 64 + 41 = 233, which is é.
            if ((n >> 6) != 2)
                ok = false;
            else
                cp = (cp << 6) | (n & 0x3F);
        }
        if (!ok) {
            // Only the bad lead byte is skipped, so C3 41 decodes to '?' and 'A' and the valid
            // letter survives.
            out.push_back('?');
            ++i;
            continue;
        }
        out.push_back(cp);
        i += size_t(extra) + 1;
    }
    return out;
}

void TextLabels::draw(const Engine& engine, const std::vector<const Text3D*>& labels, const TransformHistory& history, float alpha,
                      uint32_t layerMask, const Vec3& right, const Vec3& up, ShaderProgram& program) {
    if (!ready_) return;
    std::vector<float> v;
    glBindVertexArray(vertexArray_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlas_);
    program.set("uTexture", 0);
    program.set("uAlphaTexture", 1);
    for (const Text3D* label : labels) {
        const SceneObject& o = label->object();
        // The mask keeps the shift below 32, where it is defined; layer 32 would share bit 0.
        if (!label->isActiveAndEnabled() || label->text.empty() || !(layerMask & (1u << (o.layer() & 31)))) continue;
        // Column 3 is the translation, so the object's rotation and scale do not affect the label.
        const Vec3 centre = Vec3(history.world(engine, o, alpha)[3]);
        // Metres per baked pixel: size 1 gives 0.25 / 32, about 0.0078.
        const float scale = label->size * MetresPerSize / BakedPixels;
        const std::vector<uint32_t> text = decodeUtf8(Catalogue::global().shown(label->text));
        // Lines are centred on the label's object, each on its own.
        std::vector<std::vector<uint32_t>> lines(1);
        for (uint32_t cp : text) {
            if (cp == '\n')
                lines.emplace_back();
            else
                lines.back().push_back(cp >= FirstChar && cp < uint32_t(FirstChar + CharCount) ? cp : '?');
        }
        v.clear();
        const float lineHeight = BakedPixels * 1.2f;
        // The first baseline, relative to the centre: one line gives 19.2 - 25.6 = -6.4, two give
        // 12.8 and then -25.6, so the block stays centred around the same height.
        float top = lineHeight * float(lines.size()) * 0.5f - BakedPixels * 0.8f;
        for (const auto& line : lines) {
            float width = 0;
            for (uint32_t cp : line) width += glyphs_[cp - FirstChar].advance;
            float x = -width * 0.5f;
            for (uint32_t cp : line) {
                const Glyph& g = glyphs_[cp - FirstChar];
                const float x0 = x + g.offsetX, x1 = x0 + g.width;
                // offsetY is negative for a glyph top above the baseline, so subtracting it moves
                // the quad up.
                const float y0 = top - g.offsetY, y1 = y0 - g.height;  // baked y runs down
                const auto corner = [&](float px, float py, float u, float t) {
                    const Vec3 p = centre + right * (px * scale) + up * (py * scale);
                    v.insert(v.end(), {p.x, p.y, p.z, u, t});
                };
                corner(x0, y0, g.x0, g.y0);
                corner(x1, y0, g.x1, g.y0);
                corner(x1, y1, g.x1, g.y1);
                corner(x0, y0, g.x0, g.y0);
                corner(x1, y1, g.x1, g.y1);
                corner(x0, y1, g.x0, g.y1);
                x += g.advance;
            }
            top -= lineHeight;
        }
        // Text made up only of newlines produces no vertices.
        if (v.empty()) continue;
        program.set("uColor", Vec4(label->color.r, label->color.g, label->color.b, label->color.a));
        glBindBuffer(GL_ARRAY_BUFFER, buffer_);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(v.size() * sizeof(float)), v.data(), GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, GLsizei(v.size() / 5));
    }
    // Put back for whatever the caller draws next with the same program, whose textures may carry
    // colour.
    program.set("uAlphaTexture", 0);
}

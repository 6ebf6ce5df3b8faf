// 3D text: the scene's Text3D labels as camera-facing quads of DejaVu Sans glyphs (Latin-1,
// so Portuguese accents show), read from fonts-dejavu-core with stb_truetype.
#pragma once
#include "platform/core/Math.h"

#include <string>
#include <vector>

class Engine;
class ShaderProgram;
class Text3D;
class TransformHistory;

class TextLabels {
public:
    ~TextLabels();
    // Bakes the font; false (labels then not drawn) with the reason when it cannot be read.
    bool init(std::string& error);
    // Draws every active label whose layer the camera draws; the world program is in use
    // with its view uniforms set.
    void draw(const Engine& engine, const std::vector<const Text3D*>& labels, const TransformHistory& history, float alpha,
              uint32_t layerMask, const Vec3& cameraRight, const Vec3& cameraUp, ShaderProgram& program);

    // UTF-8 as code points; a malformed byte reads as '?'.
    static std::vector<uint32_t> decodeUtf8(const std::string& text);

private:
    struct Glyph {
        float x0, y0, x1, y1;                            // in the atlas, 0..1
        float offsetX, offsetY, width, height, advance;  // in pixels of the baked size
    };
    std::vector<Glyph> glyphs_;  // code points 32..255
    unsigned atlas_ = 0;
    unsigned vertexArray_ = 0;
    unsigned buffer_ = 0;
    bool ready_ = false;
};

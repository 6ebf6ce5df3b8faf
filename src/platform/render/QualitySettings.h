// The graphics quality presets: six, ordered from the lowest (0) to the highest (5), one of
// them current per engine. Setting an index takes effect at once; the drawing reads current().
#pragma once
#include "platform/core/Engine.h"

#include <array>
#include <string>

struct QualityPreset {
    std::string name;
    int pixelLightCount;      // per-pixel lights per object
    float shadowDistance;     // metres; 0 draws no shadows
    int shadowMapSize;        // texels a side
    int antiAliasingSamples;  // 0, 2, 4 or 8
    int textureMipBias;       // 0 full-size textures, 1 half, 2 quarter
    float lodBias;            // greater keeps detailed meshes farther away
    float renderScale;        // fraction of the screen's resolution drawn
    bool softParticles;
    // Textures blended between their two nearest levels, shadow edges from the four nearest
    // texels of the map, the sun's light on dull surfaces worked out per pixel; off (cheaper):
    // the nearest level, the nearest texel, the sun's light per vertex (the same on flat faces).
    bool fineShading;
};

class QualitySettings : public EngineModule {
public:
    static constexpr int PresetCount = 6;
    // A phone of the middle range starts here; the menu's buttons change it.
    static constexpr int DefaultLevel = 2;

    explicit QualitySettings(Engine& /*engine*/) {}
    // The engine's presets (every engine has them; made on first use otherwise).
    static QualitySettings& of(Engine& engine);

    static const std::array<QualityPreset, PresetCount>& presets();
    int level() const { return level_; }
    const QualityPreset& current() const { return presets()[size_t(level_)]; }
    // Makes preset `index` current. An index outside 0 to 5 is refused with a warning and the
    // current preset stays.
    bool setLevel(int index);

private:
    int level_ = DefaultLevel;
};

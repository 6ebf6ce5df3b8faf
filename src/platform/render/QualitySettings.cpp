// The six quality presets.
#include "platform/render/QualitySettings.h"

#include "platform/core/Log.h"

// Keeps one quality level per engine and looks its values up in a fixed table. of() returns the
// engine's module, adding one at the default level 2 (Medium) when there is none. setLevel()
// changes just the index and refuses one outside the table, which is what lets current() index it
// unchecked.
QualitySettings& QualitySettings::of(Engine& engine) {
    if (QualitySettings* q = engine.module<QualitySettings>()) return *q;
    return static_cast<QualitySettings&>(engine.addModule(std::make_unique<QualitySettings>(engine)));
}

const std::array<QualityPreset, QualitySettings::PresetCount>& QualitySettings::presets() {
    // A row's position is its level, and its values follow QualityPreset's field order.
    static const std::array<QualityPreset, PresetCount> p = {{
        {"Very Low", 0, 0, 256, 0, 2, 0.3f, 0.5f, false, false},
        {"Low", 0, 20, 512, 0, 1, 0.4f, 0.7f, false, false},
        {"Medium", 1, 40, 1024, 0, 0, 0.7f, 0.85f, false, false},
        {"High", 2, 70, 1536, 2, 0, 1.0f, 0.85f, true, false},
        {"Very High", 3, 150, 2048, 4, 0, 1.5f, 1.0f, true, true},
        {"Ultra", 4, 150, 4096, 8, 0, 2.0f, 1.0f, true, true},
    }};
    return p;
}

bool QualitySettings::setLevel(int index) {
    if (index < 0 || index >= PresetCount) {
        logWarning("Quality preset " + std::to_string(index) + " does not exist (0 to " + std::to_string(PresetCount - 1) +
                   "); the preset stays " + current().name);
        return false;
    }
    level_ = index;
    return true;
}

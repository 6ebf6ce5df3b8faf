// Quality presets by button.
#include "shell/graficos2.h"

#include "platform/render/QualitySettings.h"

#include <string>

// Applies a zero-based quality preset, reached through one numbered operation per preset.
void graficos2::Graficos(int preset) { QualitySettings::of(engine()).setLevel(preset); }

void graficos2::describe(ComponentType<graficos2>& type) {
    // Capturing n by value gives each operation its own number: Graficos3 applies preset 2.
    for (int n = 1; n <= QualitySettings::PresetCount; ++n)
        type.operation("Graficos" + std::to_string(n), [n](graficos2& g) { g.Graficos(n - 1); });
}

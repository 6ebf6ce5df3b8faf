// The quality presets: six, ordered, set by index; an index outside them changes nothing.
#include "platform/render/QualitySettings.h"

#include "support/EngineFixture.h"

namespace {

using QualitySettingsTest = EngineFixture;

TEST_F(QualitySettingsTest, PresetsRiseInQualityAndABadIndexKeepsTheCurrentOne) {
    const auto& p = QualitySettings::presets();
    // Starts at 1 so that each preset has one before it. Equal neighbours pass; the mip bias runs
    // downwards, as a lower bias picks sharper texture levels.
    for (size_t i = 1; i < p.size(); ++i) {
        EXPECT_GE(p[i].shadowDistance, p[i - 1].shadowDistance) << p[i].name;
        EXPECT_GE(p[i].antiAliasingSamples, p[i - 1].antiAliasingSamples) << p[i].name;
        EXPECT_LE(p[i].textureMipBias, p[i - 1].textureMipBias) << p[i].name;
    }
    QualitySettings& q = QualitySettings::of(*engine);
    EXPECT_TRUE(q.setLevel(4));
    EXPECT_EQ(q.current().name, "Very High");
    // Six presets take indexes 0 to 5: 6 is the first past the end, -1 the last before the start.
    EXPECT_FALSE(q.setLevel(6));
    EXPECT_FALSE(q.setLevel(-1));
    EXPECT_EQ(q.level(), 4);
}

}  // namespace

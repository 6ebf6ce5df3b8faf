// The sky's light by the hour and the weather, and pictures of the town: at noon a bright blue
// sky; at midnight a dark one, the road lit in pools under the street lamps and in front of the
// car's headlights; in the rain a grey sky, streaks and a darker, wet road.
#include "platform/render/SkyLight.h"

#include "app/GameComponents.h"
#include "app/GameSession.h"
#include "app/ScenarioScript.h"
#include "platform/core/Log.h"
#include "platform/render/Material.h"
#include "platform/render/OffscreenContext.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screenshot.h"
#include "platform/services/Application.h"
#include "platform/services/DayCycle.h"
#include "platform/services/Settings.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

double luma(const Vec3& c) { return 0.3 * c.r + 0.59 * c.g + 0.11 * c.b; }

class SkyLightTest : public EngineFixture {};

TEST_F(SkyLightTest, TheLightFollowsTheHourAndTheWeather) {
    DayCycle& day = DayCycle::of(*engine);
    day.setHours(12);
    const SkyLight noon = SkyLight::from(nullptr, std::nullopt, &day);
    day.setHours(0);
    const SkyLight midnight = SkyLight::from(nullptr, std::nullopt, &day);
    day.setHours(17.5f);
    const SkyLight dusk = SkyLight::from(nullptr, std::nullopt, &day);
    EXPECT_GT(noon.sunDirection.y, 0.8f);
    EXPECT_GT(noon.zenith.b, noon.zenith.r * 2);
    EXPECT_GT(luma(noon.skyAmbient), 8 * luma(midnight.skyAmbient));
    EXPECT_LT(luma(midnight.zenith), 0.02);
    EXPECT_FLOAT_EQ(noon.night, 0);
    EXPECT_FLOAT_EQ(midnight.night, 1);
    EXPECT_GT(dusk.horizon.r, dusk.horizon.b) << "an orange horizon at dusk";
    // A sky material's hour holds its scene at that hour, whatever the clock says.
    Material held("sky");
    held.setFloat("_TimeOfDay", 12);
    EXPECT_FLOAT_EQ(SkyLight::from(&held, std::nullopt, &day).hours, 12);

    day.setHours(12);
    struct Case {
        Weather weather;
        bool rain;
        float fogAtLeast;
    } cases[] = {{Weather::Overcast, false, 1}, {Weather::Rain, true, 1.5f}, {Weather::Fog, false, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(DayCycle::code(c.weather));
        day.setWeather(c.weather);
        const SkyLight s = SkyLight::from(nullptr, std::nullopt, &day);
        EXPECT_LT(luma(s.sunColor), luma(noon.sunColor) * 0.5) << "the sun is veiled";
        EXPECT_LT(s.zenith.b - s.zenith.r, (noon.zenith.b - noon.zenith.r) * 0.5) << "the sky is grey";
        EXPECT_EQ(s.rain > 0, c.rain);
        EXPECT_GE(s.fogScale, c.fogAtLeast);
        EXPECT_GT(s.cloudCover, 0.5f);
    }
    day.setWeather(Weather::Rain);
    day.setWetness(0.6f);
    EXPECT_FLOAT_EQ(SkyLight::from(nullptr, std::nullopt, &day).wetness, 0.6f);
}

// ---- pictures of the town -----------------------------------------------------------------

constexpr int Width = 1280;
constexpr int Height = 720;

struct Rgb {
    double r = 0, g = 0, b = 0;
    double luma() const { return 0.3 * r + 0.59 * g + 0.11 * b; }
};

Rgb meanOf(const ImageData& im, double x0, double y0, double x1, double y1) {
    Rgb sum;
    int n = 0;
    for (int y = int(y0 * im.height); y < int(y1 * im.height); ++y)
        for (int x = int(x0 * im.width); x < int(x1 * im.width); ++x) {
            const unsigned char* p = &im.rgba[(size_t(y) * size_t(im.width) + size_t(x)) * 4];
            sum.r += p[0], sum.g += p[1], sum.b += p[2];
            ++n;
        }
    return n ? Rgb{sum.r / n, sum.g / n, sum.b / n} : Rgb{};
}

// Pixels of the rectangle brighter than `level` (0 to 255).
int brighterThan(const ImageData& im, double x0, double y0, double x1, double y1, double level) {
    int n = 0;
    for (int y = int(y0 * im.height); y < int(y1 * im.height); ++y)
        for (int x = int(x0 * im.width); x < int(x1 * im.width); ++x) {
            const unsigned char* p = &im.rgba[(size_t(y) * size_t(im.width) + size_t(x)) * 4];
            n += 0.3 * p[0] + 0.59 * p[1] + 0.11 * p[2] > level;
        }
    return n;
}

class TownSkyPictures : public ::testing::Test {
protected:
    TownSkyPictures() {
        registerAllComponents();
        resetAllClassState();
        Settings::global().reset();
        setConsoleLogLevel(LogLevel::Error);
    }
    ~TownSkyPictures() override {
        if (context) context->makeCurrent();
        renderer.reset();
        resetAllClassState();
    }
    void SetUp() override {
        std::string why;
        context = OffscreenContext::create(Width, Height, why);
        if (!context) GTEST_SKIP() << "no EGL context: " << why;
        renderer = std::make_unique<Renderer>();
        if (!renderer->init(why)) FAIL() << why;
    }
    // The town at `hours`, in the player's car with its headlights on, rolled a few metres.
    void play(float hours, const std::string& more = "") {
        SessionOptions so;
        so.sceneFolders = GameSession::defaultSceneFolders(VILAREJO_SOURCE_DIR);
        std::vector<std::string> messages;
        session = GameSession::open(so, messages);
        Application::of(session->engine()).setLauncher(Application::recordOnly());
        run("load cidade\nframes 2\n");
        DayCycle::of(session->engine()).setHours(hours);
        DayCycle::of(session->engine()).setDayMinutes(0);
        run("move Walking/Person -169.7 0 4.8\nframes 3\nclick Player/GetInZone/GetIn/GetIn\nframes 1\n"
            "click UI/Dashboard/Headlights\ndrive 1 0.4 0.5 Player\ndrive 0.5 0.1 2 Player\ndrive 0 0 1 Player\n" +
            more);
    }
    void run(const std::string& lines) {
        std::vector<std::string> errors;
        const auto script = ScenarioScript::readText(lines, "sky.vsc", errors);
        ASSERT_TRUE(script) << ::testing::PrintToString(errors);
        const auto failures = script->run(*session);
        EXPECT_TRUE(failures.empty()) << ::testing::PrintToString(failures);
    }
    ImageData draw(const std::string& name) {
        context->makeCurrent();
        renderer->afterStep(session->engine());
        renderer->draw(session->engine(), Width, Height);
        ImageData im = context->read();
        std::string error;
        writePng(::testing::TempDir() + "vilarejo-sky-" + name + ".png", im, error);
        return im;
    }
    std::unique_ptr<OffscreenContext> context;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<GameSession> session;
};

// The road ahead of the car (above its roof, below the horizon), the sky's strip, the lower
// part of the picture where the lamps' pools fall.
constexpr double Ahead[] = {0.42, 0.5, 0.58, 0.56};

TEST_F(TownSkyPictures, AtNoonTheSkyIsBrightAndBlue) {
    play(12);
    const ImageData noon = draw("noon");
    const Rgb sky = meanOf(noon, 0.3, 0.08, 0.7, 0.2);
    EXPECT_GT(sky.luma(), 120);
    EXPECT_GT(sky.b, sky.r + 30);
}

TEST_F(TownSkyPictures, AtMidnightTheSkyIsDarkAndTheLampsAndHeadlightsLightTheRoad) {
    play(0);
    const ImageData lit = draw("midnight");
    const Rgb sky = meanOf(lit, 0.3, 0.08, 0.7, 0.2);
    EXPECT_LT(sky.luma(), 25) << "a dark sky";
    // The headlights: the road in front of the car, against the same frame with them off.
    run("click UI/Dashboard/Headlights\nframes 1\n");
    const ImageData off = draw("midnight-no-headlights");
    const double ahead = meanOf(lit, Ahead[0], Ahead[1], Ahead[2], Ahead[3]).luma();
    const double dark = meanOf(off, Ahead[0], Ahead[1], Ahead[2], Ahead[3]).luma();
    EXPECT_GT(ahead, dark + 25) << ahead << " against " << dark;
    EXPECT_LT(dark, 30) << "without headlights the road ahead is dark";
    // The street lamps: pools of light on the road and pavements down the street, which go
    // with the lamps.
    const int pools = brighterThan(off, 0.2, 0.38, 0.8, 0.48, 45);
    run("activate Streetside false\nframes 1\n");
    const int none = brighterThan(draw("midnight-no-lamps"), 0.2, 0.38, 0.8, 0.48, 45);
    EXPECT_GT(pools, none + 1500) << pools << " bright pixels under the lamps, " << none << " without them";
}

TEST_F(TownSkyPictures, InTheRainTheSkyIsGreyItRainsAndTheRoadIsWetAndDarker) {
    play(12);
    const ImageData dry = draw("dry");
    DayCycle::of(session->engine()).setWeather(Weather::Rain);
    run("wait 30\n");
    EXPECT_FLOAT_EQ(DayCycle::of(session->engine()).wetness(), 1);
    const ImageData rain = draw("rain");
    const Rgb sky = meanOf(rain, 0.3, 0.08, 0.7, 0.2);
    EXPECT_LT(std::abs(sky.b - sky.r), 20) << "a grey sky: " << sky.r << " " << sky.g << " " << sky.b;
    // The road beside the car: darker wet, whatever the streaks add.
    const double wet = meanOf(rain, 0.75, 0.6, 0.95, 0.75).luma(), before = meanOf(dry, 0.75, 0.6, 0.95, 0.75).luma();
    EXPECT_LT(wet, before * 0.8) << wet << " against " << before;
    // The streaks: over the dark road, thin pale lines that move from frame to frame.
    run("frames 6\n");
    const ImageData later = draw("rain-later");
    int changed = 0;
    for (size_t i = 0; i + 3 < rain.rgba.size(); i += 4) changed += std::abs(int(rain.rgba[i]) - int(later.rgba[i])) > 40;
    EXPECT_GT(changed, 2000) << "no streaks moved";
}

}  // namespace

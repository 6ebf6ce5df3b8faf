// Pictures of the renderer, drawn offscreen on Mesa (surfaceless EGL) and judged by regions
// and colours: the default scenes show sky over ground, the GPS route shows on the screen and
// in the minimap, the quality presets change the frame (no shadows at the lowest), and the
// headlights light the road in front of the car.
#include "platform/render/Renderer.h"

#include "app/GameComponents.h"
#include "app/GameSession.h"
#include "app/ScenarioScript.h"
#include "platform/render/LensFlare.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/OffscreenContext.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/Screenshot.h"
#include "platform/services/Application.h"
#include "platform/core/Log.h"
#include "platform/services/Settings.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr int Width = 1280;
constexpr int Height = 720;

struct Rgb {
    double r = 0, g = 0, b = 0;
    double luma() const { return 0.3 * r + 0.59 * g + 0.11 * b; }
};

// The mean colour (0 to 255) of the rectangle [x0, x1) x [y0, y1), in fractions of the picture.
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

double lumaSpread(const ImageData& im) {
    double sum = 0, squares = 0;
    const size_t n = im.rgba.size() / 4;
    for (size_t i = 0; i < n; ++i) {
        const double l = 0.3 * im.rgba[4 * i] + 0.59 * im.rgba[4 * i + 1] + 0.11 * im.rgba[4 * i + 2];
        sum += l;
        squares += l * l;
    }
    const double mean = sum / double(n);
    return std::sqrt(std::max(squares / double(n) - mean * mean, 0.0));
}

// Pixels within `tolerance` of the colour on every channel.
int pixelsNear(const ImageData& im, const Color& c, int tolerance = 30) {
    int n = 0;
    for (size_t i = 0; i + 3 < im.rgba.size(); i += 4)
        if (std::abs(im.rgba[i] - c.r * 255) <= tolerance && std::abs(im.rgba[i + 1] - c.g * 255) <= tolerance &&
            std::abs(im.rgba[i + 2] - c.b * 255) <= tolerance)
            ++n;
    return n;
}

double meanDifference(const ImageData& a, const ImageData& b) {
    double sum = 0;
    for (size_t i = 0; i < a.rgba.size() && i < b.rgba.size(); ++i) sum += std::abs(int(a.rgba[i]) - int(b.rgba[i]));
    return sum / double(a.rgba.size());
}

// An offscreen context and a renderer for each test; the test skips only where EGL gives no
// context at all.
class Pictures {
public:
    ~Pictures() {
        // The renderer lets go of its GL objects in its own context.
        if (context) context->makeCurrent();
        renderer.reset();
    }
    bool open(std::string& why, OffscreenContext::Api api = OffscreenContext::Api::Gl33Core) {
        context = OffscreenContext::create(Width, Height, why, api);
        if (!context) return false;
        renderer = std::make_unique<Renderer>();
        if (!renderer->init(why)) ADD_FAILURE() << why;
        return true;
    }
    ImageData draw(const Engine& engine) {
        context->makeCurrent();
        renderer->afterStep(engine);
        renderer->draw(engine, Width, Height);
        return context->read();
    }
    ImageData minimap() const {
        return context->readTexture(renderer->mapTexture(), renderer->mapTextureSize(), renderer->mapTextureSize());
    }
    // Kept under the build folder for a person to look at when a picture test fails.
    static void keep(const ImageData& im, const std::string& name) {
        std::string error;
        writePng(::testing::TempDir() + "vilarejo-" + name + ".png", im, error);
    }
    std::unique_ptr<OffscreenContext> context;
    std::unique_ptr<Renderer> renderer;
};

#define OPEN_PICTURES(p)                                               \
    do {                                                               \
        std::string why;                                               \
        if (!(p).open(why)) GTEST_SKIP() << "no EGL context: " << why; \
    } while (0)

class DefaultScenePictures : public ::testing::Test {
protected:
    DefaultScenePictures() {
        registerAllComponents();
        resetAllClassState();
        Settings::global().reset();
        setConsoleLogLevel(LogLevel::Error);
    }
    ~DefaultScenePictures() override { resetAllClassState(); }

    // Plays the script's lines on a session of the committed scenes.
    std::unique_ptr<GameSession> play(const std::string& lines) {
        SessionOptions so;
        so.sceneFolders = GameSession::defaultSceneFolders(VILAREJO_SOURCE_DIR);
        std::vector<std::string> messages;
        auto s = GameSession::open(so, messages);
        Application::of(s->engine()).setLauncher(Application::recordOnly());
        std::vector<std::string> errors;
        const auto script = ScenarioScript::readText(lines, "pictures.vsc", errors);
        EXPECT_TRUE(script) << ::testing::PrintToString(errors);
        if (script) {
            const auto failures = script->run(*s);
            EXPECT_TRUE(failures.empty()) << ::testing::PrintToString(failures);
        }
        return s;
    }
    Pictures pictures;
};

TEST_F(DefaultScenePictures, EachSceneShowsSkyAboveTheHorizonAndGroundBelow) {
    OPEN_PICTURES(pictures);
    for (const char* scene : {"menu", "showroom", "cidade"}) {
        SCOPED_TRACE(scene);
        auto session = play(std::string("load ") + scene + "\nframes 3\n");
        const ImageData im = pictures.draw(session->engine());
        Pictures::keep(im, scene);
        EXPECT_GT(lumaSpread(im), 12) << "the frame is all but uniform";
        // The top strip is sky: blue over red. The bottom strip is ground, no blue, and plainly
        // another colour (a pale pavement may be as bright as the sky).
        const Rgb sky = meanOf(im, 0, 0, 1, 0.08);
        const Rgb ground = meanOf(im, 0, 0.92, 1, 1);
        EXPECT_GT(sky.b, sky.r + 40) << "sky " << sky.r << " " << sky.g << " " << sky.b;
        EXPECT_LT(ground.b, ground.r + 25) << "the ground is no blue: " << ground.r << " " << ground.g << " " << ground.b;
        EXPECT_GT(std::abs(sky.r - ground.r) + std::abs(sky.g - ground.g) + std::abs(sky.b - ground.b), 60)
            << "sky " << sky.r << " " << sky.g << " " << sky.b << ", ground " << ground.r << " " << ground.g << " " << ground.b;
    }
}

TEST_F(DefaultScenePictures, TheGpsRouteShowsOnTheScreenAndInTheMinimap) {
    OPEN_PICTURES(pictures);
    const Color route{0.1f, 0.5f, 1.0f, 1};  // the town's route material
    auto before = play("load cidade\nframes 2\n");
    const ImageData screenBefore = pictures.draw(before->engine());
    const ImageData mapBefore = pictures.minimap();
    ASSERT_GT(mapBefore.width, 0) << "the town's map camera draws no minimap";
    auto after = play("load cidade\nframes 2\nclick UI/Phone/GpsPanel/Workshop\nframes 5\n");
    const ImageData screen = pictures.draw(after->engine());
    const ImageData map = pictures.minimap();
    Pictures::keep(screen, "gps-screen");
    Pictures::keep(map, "gps-minimap");
    EXPECT_GT(pixelsNear(screen, route), pixelsNear(screenBefore, route) + 500);
    EXPECT_GT(pixelsNear(map, route), pixelsNear(mapBefore, route) + 100);
}

// The town's minimap is the town's: back at the menu or the showroom (no map camera), the
// same renderer gives the interface no map to draw over their buttons.
TEST_F(DefaultScenePictures, TheMinimapLeavesWithTheTown) {
    OPEN_PICTURES(pictures);
    auto town = play("load cidade\nframes 2\n");
    pictures.draw(town->engine());
    ASSERT_NE(pictures.renderer->mapTexture(), 0u);
    for (const char* scene : {"menu", "showroom"}) {
        SCOPED_TRACE(scene);
        auto other = play(std::string("load ") + scene + "\nframes 2\n");
        pictures.draw(other->engine());
        EXPECT_EQ(pictures.renderer->mapTexture(), 0u);
        EXPECT_EQ(pictures.renderer->mapTextureSize(), 0);
    }
    pictures.draw(town->engine());
    EXPECT_NE(pictures.renderer->mapTexture(), 0u);
}

// A road, a car with its headlights and a building beside it, seen from behind the car at dusk.
const char* const Street = R"({
  "scene": "street",
  "materials": {
    "road": {"shader": "Standard", "color": [0.35, 0.35, 0.37, 1]},
    "paint": {"shader": "Standard", "color": [0.8, 0.1, 0.1, 1], "floats": {"_Metallic": 0.3, "_Glossiness": 0.6}},
    "wall": {"shader": "Standard", "color": [0.8, 0.75, 0.6, 1]},
    "sky": {"shader": "Skybox/Procedural", "floats": {"_TimeOfDay": 17.5}}
  },
  "objects": [
    {"id": "sky", "name": "Sky", "components": [{"kind": "Skybox", "material": "sky"}]},
    {"id": "road", "name": "Road", "scale": [40, 1, 200], "components": [{"kind": "MeshRenderer", "mesh": "plane", "materials": ["road"]}]},
    {"id": "house", "name": "House", "position": [-9, 3, 12], "scale": [6, 6, 6],
     "components": [{"kind": "MeshRenderer", "mesh": "cube", "materials": ["wall"]}]},
    {"id": "car", "name": "Car", "position": [0, 0.75, 0], "children": [
      {"id": "body", "name": "Body", "scale": [1.8, 1.2, 4.2], "components": [{"kind": "MeshRenderer", "mesh": "cube", "materials": ["paint"]}]},
      {"id": "lamps", "name": "Headlights", "children": [
        {"id": "lamp-l", "name": "Left", "position": [-0.6, 0, 2.1], "rotation": [8, 0, 0],
         "components": [{"kind": "Light", "type": "Spot", "intensity": 2, "range": 40, "spotAngle": 50}]},
        {"id": "lamp-r", "name": "Right", "position": [0.6, 0, 2.1], "rotation": [8, 0, 0],
         "components": [{"kind": "Light", "type": "Spot", "intensity": 2, "range": 40, "spotAngle": 50}]}]},
      {"id": "flare", "name": "RearLeft", "position": [-0.8, 0.2, -2.15],
       "components": [{"kind": "LensFlare", "brightness": 0, "color": [1, 0.6, 0, 1]}]},
      {"id": "cam", "name": "Camera", "position": [0, 4, -8], "rotation": [18, 0, 0], "components": [{"kind": "Camera"}]}]}
  ]
})";

class StreetPictures : public EngineFixture {
protected:
    void SetUp() override {
        std::string why;
        if (!pictures.open(why)) GTEST_SKIP() << "no EGL context: " << why;
        loadScene("street", Street);
        frames(2);
    }
    Pictures pictures;
};

TEST_F(StreetPictures, TheHeadlightsLightTheRoadInFrontOfTheCar) {
    QualitySettings::of(*engine).setLevel(QualitySettings::DefaultLevel);
    const ImageData on = pictures.draw(*engine);
    object("Car/Headlights").setActive(false);
    const ImageData off = pictures.draw(*engine);
    Pictures::keep(on, "headlights-on");
    Pictures::keep(off, "headlights-off");
    // The road ahead of the car, below the horizon and above the car's roof.
    const double lit = meanOf(on, 0.4, 0.45, 0.6, 0.55).luma(), dark = meanOf(off, 0.4, 0.45, 0.6, 0.55).luma();
    EXPECT_GT(lit, dark + 15) << lit << " against " << dark;
    // Far to the side, out of the beams, nothing changes.
    EXPECT_NEAR(meanOf(on, 0.9, 0.9, 1, 1).luma(), meanOf(off, 0.9, 0.9, 1, 1).luma(), 3);
}

TEST_F(StreetPictures, ALensFlareGlowsByItsBrightnessAndIsDarkAtZero) {
    const Color amber{1, 0.6f, 0, 1};
    const ImageData dark = pictures.draw(*engine);
    component<LensFlare>("Car/RearLeft").brightness = 1;
    const ImageData lit = pictures.draw(*engine);
    Pictures::keep(lit, "flare");
    EXPECT_GT(pixelsNear(lit, amber, 60), pixelsNear(dark, amber, 60) + 200);
    component<LensFlare>("Car/RearLeft").brightness = 0.3f;
    const int dim = pixelsNear(pictures.draw(*engine), amber, 60);
    EXPECT_LT(dim, pixelsNear(lit, amber, 60));
}

TEST_F(StreetPictures, EachQualityPresetDrawsAFrameOfItsOwnAndTheLowestHasNoShadows) {
    std::vector<ImageData> frames;
    for (int level = 0; level < QualitySettings::PresetCount; ++level) {
        QualitySettings::of(*engine).setLevel(level);
        frames.push_back(pictures.draw(*engine));
        const RenderStats& s = pictures.renderer->stats();
        SCOPED_TRACE(level);
        EXPECT_EQ(s.shadows, level > 0);
        EXPECT_EQ(s.shadowDrawCalls > 0, level > 0);
        EXPECT_EQ(s.width, int(std::lround(Width * QualitySettings::presets()[size_t(level)].renderScale)));
    }
    Pictures::keep(frames[0], "preset-0");
    Pictures::keep(frames[5], "preset-5");
    EXPECT_GT(meanDifference(frames[0], frames[5]), 0.5);
    // The car's shadow darkens the road beside it once shadows are on (the sun is in the west).
    const double shadowed = meanOf(frames[2], 0.3, 0.62, 0.7, 0.75).luma(), bare = meanOf(frames[0], 0.3, 0.62, 0.7, 0.75).luma();
    EXPECT_LT(shadowed, bare - 2) << shadowed << " against " << bare;
}

// The same shaders on OpenGL ES 3.0 (the phone build): the street draws there as well.
TEST_F(StreetPictures, TheShadersBuildAndDrawOnOpenGlEs3) {
    const ImageData desktop = pictures.draw(*engine);
    Pictures es;
    std::string why;
    if (!es.open(why, OffscreenContext::Api::Gles30)) GTEST_SKIP() << "no OpenGL ES 3.0 context: " << why;
    const ImageData phone = es.draw(*engine);
    Pictures::keep(phone, "street-es3");
    EXPECT_GT(lumaSpread(phone), 12);
    EXPECT_LT(meanDifference(desktop, phone), 3) << "the two dialects draw the same street";
}

TEST_F(StreetPictures, AMeshOutOfViewIsCulledAndRepeatedMeshesShareADraw) {
    QualitySettings::of(*engine).setLevel(QualitySettings::DefaultLevel);
    for (int i = 0; i < 20; ++i) {
        SceneObject& o = engine->createObject("Post" + std::to_string(i));
        o.setPosition(Vec3(4, 1, 5.0f + 3.0f * float(i)));
        o.addComponent<MeshRenderer>().mesh = "cylinder";
    }
    SceneObject& behind = engine->createObject("Behind");
    behind.setPosition(Vec3(0, 1, -60));
    behind.addComponent<MeshRenderer>().mesh = "sphere";
    frames(1);
    pictures.draw(*engine);
    const RenderStats& s = pictures.renderer->stats();
    EXPECT_EQ(s.meshesCulled, 1);
    EXPECT_EQ(s.meshesDrawn, 23);
    // Road, house and car (cubes: the car's metal paint in a draw of its own), the twenty posts in one.
    EXPECT_EQ(s.drawCalls, 4);
}

// A white box turned about the view's axis in front of a black wall, both unlit.
const char* const Edge = R"({
  "scene": "edge",
  "materials": {
    "black": {"shader": "Unlit/Color", "color": [0, 0, 0, 1]},
    "white": {"shader": "Unlit/Color", "color": [1, 1, 1, 1]}
  },
  "objects": [
    {"id": "wall", "name": "Wall", "position": [0, 0, 20], "scale": [80, 80, 1],
     "components": [{"kind": "MeshRenderer", "mesh": "quad", "materials": ["black"]}]},
    {"id": "box", "name": "Box", "position": [0, 0, 10], "rotation": [0, 0, 20], "scale": [4, 4, 0.5],
     "components": [{"kind": "MeshRenderer", "mesh": "cube", "materials": ["white"]}]},
    {"id": "cam", "name": "Camera", "components": [{"kind": "Camera", "farClip": 5000}]}
  ]
})";

// Pixels of a picture of two colours that are neither: how soft its edges are.
int inBetween(const ImageData& im) {
    int n = 0;
    for (size_t i = 0; i + 3 < im.rgba.size(); i += 4)
        if (const int g = im.rgba[i + 1]; g > 40 && g < 215) ++n;
    return n;
}

// Very High draws at the screen's resolution, so the soft pixels are the anti-aliasing's alone
// (High, at Medium's, is stretched as well).
TEST_F(EngineFixture, AntiAliasingSmoothsATiltedEdge) {
    Pictures pictures;
    OPEN_PICTURES(pictures);
    loadScene("edge", Edge);
    frames(1);
    QualitySettings::of(*engine).setLevel(4);
    const ImageData high = pictures.draw(*engine);
    const RenderStats s = pictures.renderer->stats();
    Pictures::keep(high, "edge-very-high");
    // Multisampling where the GPU does it, the edge filter on a software rasteriser.
    EXPECT_TRUE(s.edgeFilter || s.samples > 0);
    ASSERT_EQ(s.width, Width);
    // The box's outline is about 1,500 pixels long: hard, it would have none in between.
    EXPECT_GT(inBetween(high), 600);
    // Flat areas keep their colour: the middle of the box and the wall's corner.
    EXPECT_GT(meanOf(high, 0.48, 0.48, 0.52, 0.52).luma(), 250);
    EXPECT_LT(meanOf(high, 0, 0, 0.05, 0.05).luma(), 5);
}

}  // namespace

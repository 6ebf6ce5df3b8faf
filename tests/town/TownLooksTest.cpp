// What the default scenes draw: every mesh renderer on a shown object names a model or shape
// that loads, and every vehicle, building and road a player sees has a look; the asset
// generator reproduces the committed models and textures, which stay small.
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/MeshRenderer.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleProfile.h"
#include "showroom/SelectionCar.h"
#include "support/EngineFixture.h"
#include "support/Process.h"
#include "traffic/AIVehicle.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Checks that what the default scenes show has something to draw, and that the committed assets
// match their generator. The parameterised test loads each scene in turn and asks the mesh library
// about its renderers. The town tests look for a mesh on vehicles, buildings and roads, then
// change the picked car. The last test needs no engine: it runs the generator into a temporary
// folder and compares the files byte by byte.
class TownLooksTest : public EngineFixture, public ::testing::WithParamInterface<const char*> {
protected:
    // Whether the object or something shown below it draws a mesh.
    static bool drawn(const SceneObject& o) {
        for (const MeshRenderer* r : o.getComponentsInChildren<MeshRenderer>())
            if (r->isActiveAndEnabled() && !r->mesh.empty()) return true;
        return false;
    }
};

TEST_P(TownLooksTest, EveryShownMeshRendererNamesAMeshThatLoadsWithItsMaterials) {
    loadSceneFile(GetParam());
    frames(2);
    for (const MeshRenderer* r : engine->findComponents<MeshRenderer>()) {
        std::string error;
        EXPECT_TRUE(MeshLibrary::canLoad(r->mesh, error)) << r->object().path() << ": " << error;
        EXPECT_FALSE(r->sharedMaterials.empty()) << r->object().path() << " has no material";
    }
}

INSTANTIATE_TEST_SUITE_P(DefaultScenes, TownLooksTest, ::testing::Values("menu", "showroom", "cidade"));

// Shares the scene loading and drawn with its base but is used through TEST_F, which supplies no
// parameter, so tests on this fixture must name their scene themselves and not call GetParam.
class TownLookTest : public TownLooksTest {};

TEST_F(TownLookTest, EveryVehicleBuildingAndRoadOfTheTownHasALook) {
    loadSceneFile("cidade");
    // Long enough for the traffic to put cars on the streets.
    frames(60 * 30);
    size_t vehicles = 0, traffic = 0, buildings = 0, roads = 0;
    for (const VehicleController* v : engine->findComponents<VehicleController>()) {
        EXPECT_TRUE(drawn(v->object())) << v->object().path();
        ++vehicles;
    }
    for (const AIVehicle* v : engine->findComponents<AIVehicle>()) {
        EXPECT_TRUE(drawn(v->object())) << v->object().path();
        ++traffic;
    }
    for (const BoxCollider* b : object("Buildings").getComponentsInChildren<BoxCollider>()) {
        EXPECT_TRUE(drawn(b->object())) << b->object().path();
        ++buildings;
    }
    for (const SceneObject* r : engine->findObjectsWithTag("Pista"))
        if (r->getComponent<MeshCollider>()) {
            EXPECT_TRUE(drawn(*r)) << r->path();
            ++roads;
        }
    // drawn counts only active renderers, so a hidden truck would come out as false; the second
    // half lets it pass until it is shown.
    EXPECT_TRUE(drawn(object("GasTruck/Truck")) || !object("GasTruck").activeInHierarchy());
    EXPECT_GE(vehicles, 2u);  // the car and the motorbike
    EXPECT_GT(traffic, 0u);
    EXPECT_GT(buildings, 100u);
    EXPECT_EQ(roads, 11u);
}

// Each of the fifteen cars shows its own model on the player's car once it is the one picked.
TEST_F(TownLookTest, ThePickedCarsModelIsTheOneTheBodyDraws) {
    loadSceneFile("cidade");
    frames(1);
    const MeshRenderer* body = object("Player/Body").getComponent<MeshRenderer>();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->mesh, "car-0");
    for (int i : {3, 11, 12, 14, 0}) {
        // The index is static and outlives the scene, so ending the list on 0 leaves it at the car
        // the check above expects. The frame after each change gives the body time to take its new
        // mesh.
        SelectionCar::carroatual = i;
        frames(1);
        EXPECT_EQ(body->mesh, "car-" + std::to_string(i));
    }
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(AssetGenerator, WritesExactlyTheCommittedModelsAndTexturesWhichStaySmall) {
    const char* path = std::getenv("PATH");
    std::string python;
    std::stringstream dirs(path ? path : "");
    // The first directory holding python3 wins, as in a shell lookup; with PATH unset the stream
    // is empty and the test is skipped. The error_code form keeps an unreadable directory from
    // throwing.
    for (std::string dir; std::getline(dirs, dir, ':');)
        if (std::error_code ec; python.empty() && fs::is_regular_file(fs::path(dir) / "python3", ec))
            python = (fs::path(dir) / "python3").string();
    if (python.empty()) GTEST_SKIP() << "python3 is not on PATH";
    const fs::path source = VILAREJO_SOURCE_DIR;
    std::string pattern = (fs::temp_directory_path() / "vilarejo-assets-XXXXXX").string();
    // mkdtemp writes the unique name over the Xs in place, so the path can be taken from pattern
    // only after this call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path out = pattern;
    const ProcessResult run = runProcess({python, (source / "tools/make_assets.py").string(), "--out", out.string()});
    ASSERT_EQ(run.status, 0) << run.err;
    size_t files = 0;
    for (const auto& e : fs::recursive_directory_iterator(out / "assets")) {
        if (!e.is_regular_file()) continue;
        ++files;
        // Swaps the temporary root for the source root: assets/a.png under out is compared with
        // assets/a.png under source.
        const fs::path committed = source / fs::relative(e.path(), out);
        // A missing committed file reads as an empty string and so fails against non-empty output.
        // Comparing inside EXPECT_TRUE keeps the raw bytes out of the failure message.
        EXPECT_TRUE(readFile(e.path()) == readFile(committed))
            << committed << " differs from what tools/make_assets.py writes: run it and commit its output";
    }
    EXPECT_GT(files, 40u);
    uintmax_t bytes = 0;
    for (const auto& e : fs::recursive_directory_iterator(source / "assets"))
        if (e.is_regular_file()) bytes += e.file_size();
    EXPECT_LT(bytes, 20u * 1024 * 1024);
    std::error_code ec;
    fs::remove_all(out, ec);
}

}  // namespace

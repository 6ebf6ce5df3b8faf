// The default scenes: their generator reproduces the committed scenes and the town's map byte
// for byte, and the town loads and runs with nothing logged.
#include "support/EngineFixture.h"
#include "support/Process.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// python3 from PATH, or "" when there is none; searched here so that no shell is needed.
std::string findPython() {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        const fs::path candidate = fs::path(dir.empty() ? "." : dir) / "python3";
        std::error_code ec;
        if (fs::is_regular_file(candidate, ec)) return candidate.string();
    }
    return "";
}

struct TempDir {
    fs::path path;
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "vilarejo-town-XXXXXX").string();
        if (mkdtemp(pattern.data())) path = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        if (!path.empty()) fs::remove_all(path, ec);
    }
};

// The default scenes, the town's map and the test scenes, as tools/make_scenes.py writes them.
const char* const GeneratedFiles[] = {
    "scenes/menu.json",       "scenes/showroom.json",   "scenes/cidade.json",         "docs/town.png",
    "tests/scenes/feel.json", "tests/scenes/jobs.json", "tests/scenes/workshop.json", "tests/scenes/traffic.json"};

TEST(SceneGenerator, WritesExactlyTheCommittedScenesAndMap) {
    const std::string python = findPython();
    if (python.empty()) GTEST_SKIP() << "python3 is not on PATH, so the scene generator cannot be run";
    TempDir out;
    ASSERT_FALSE(out.path.empty());
    const fs::path source = VILAREJO_SOURCE_DIR;
    const ProcessResult run = runProcess({python, (source / "tools/make_scenes.py").string(), "--out", out.path.string()});
    ASSERT_EQ(run.status, 0) << run.err;
    for (const char* file : GeneratedFiles) {
        const std::string made = readFile(out.path / file);
        ASSERT_FALSE(made.empty()) << file << " was not written";
        EXPECT_TRUE(made == readFile(source / file))
            << file << " differs from what the generator writes: run `python3 tools/make_scenes.py` and commit its output";
    }
    // The generator writes the GPS graph's points itself; baking its scene must change nothing,
    // so the committed scene is the baked one.
    const fs::path scene = out.path / "scenes/cidade.json";
    const ProcessResult bake = runProcess({VILAREJO_EXE, "bake", scene.string()});
    ASSERT_EQ(bake.status, 0) << bake.err;
    EXPECT_TRUE(readFile(scene) == readFile(source / "scenes/cidade.json"))
        << "vilarejo bake changes the town's GPS points: tools/town_gps.py no longer writes what the bake does";
}

class TownSceneTest : public EngineFixture {
protected:
    void SetUp() override { loadSceneFile("cidade"); }
};

TEST_F(TownSceneTest, LoadsAndRunsAMinuteWithNothingLogged) {
    frames(60 * 60);
    EXPECT_TRUE(loggedErrors().empty()) << loggedErrors().front();
    EXPECT_TRUE(loggedWarnings().empty()) << loggedWarnings().front();
    EXPECT_FALSE(engine->findObjectsWithTag("Pista").empty());
}

}  // namespace

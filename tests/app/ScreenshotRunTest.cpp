// `vilarejo run --screenshot`: the picture size given on the command line, and a run that
// writes its last frame as a PNG of that size.
#include "app/ScreenshotRun.h"
#include "platform/render/Screenshot.h"
#include "support/Process.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

TEST(ScreenshotRunTest, PictureSizesAreTwoSidesFromOneTo8192) {
    const struct {
        const char* text;
        bool ok;
        int w, h;
    } cases[] = {{"1280x720", true, 1280, 720}, {"1x1", true, 1, 1},    {"8192x8192", true, 8192, 8192}, {"8193x10", false, 0, 0},
                 {"0x10", false, 0, 0},         {"-5x10", false, 0, 0}, {"1280", false, 0, 0},           {"1280x", false, 0, 0},
                 {"12x34x5", false, 0, 0},      {"axb", false, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        int w = 0, h = 0;
        EXPECT_EQ(parsePictureSize(c.text, w, h), c.ok);
        if (c.ok) {
            EXPECT_EQ(std::make_pair(w, h), std::make_pair(c.w, c.h));
        }
    }
}

TEST(ScreenshotRunTest, TheLastFrameIsWrittenAsAPngOfTheGivenSize) {
    const fs::path dir = fs::temp_directory_path() / ("vilarejo-shot-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string png = (dir / "menu.png").string();
    const ProcessResult r = runProcess({VILAREJO_EXE, "run", "--screenshot", png, "--size", "320x200", "--frames", "3", "--save",
                                        (dir / "p.sqlite").string(), "--fresh-save", "menu"});
    if (r.err.find("No picture: EGL") != std::string::npos || r.err.find("No picture: eglInitialize") != std::string::npos)
        GTEST_SKIP() << "no EGL context on this machine: " << r.err;
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("screenshot: " + png + " (320x200"), std::string::npos) << r.out;
    ImageData image;
    std::string error;
    ASSERT_TRUE(readPng(png, image, error)) << error;
    EXPECT_EQ(image.width, 320);
    EXPECT_EQ(image.height, 200);

    const ProcessResult bad = runProcess({VILAREJO_EXE, "run", "--screenshot", png, "--size", "big", "menu"});
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("--size big: give WIDTHxHEIGHT"), std::string::npos) << bad.err;
    const ProcessResult nowhere = runProcess({VILAREJO_EXE, "run", "--screenshot", (dir / "no/such/dir/x.png").string(), "--save",
                                              (dir / "p.sqlite").string(), "--frames", "1", "menu"});
    EXPECT_EQ(nowhere.status, 1);
    EXPECT_NE(nowhere.err.find("cannot be written"), std::string::npos) << nowhere.err;
    fs::remove_all(dir);
}

// A data folder given with --data serves the models too, not only the scenes.
TEST(ScreenshotRunTest, ModelsComeFromTheDataFolderOfTheRun) {
    const fs::path dir = fs::temp_directory_path() / ("vilarejo-shot-data-" + std::to_string(::getpid()));
    fs::create_directories(dir / "scenes");
    fs::create_directories(dir / "assets/models");
    fs::copy_file(fs::path(VILAREJO_SOURCE_DIR) / "assets/models/building.glb", dir / "assets/models/only-here.glb");
    std::ofstream(dir / "scenes/lot.json") << R"({"scene": "lot", "objects": [{"id": "b", "name": "B", "position": [0, 0, 10],
        "components": [{"kind": "MeshRenderer", "mesh": "only-here"}]}]})";
    const ProcessResult r = runProcess({VILAREJO_EXE, "run", "--screenshot", (dir / "lot.png").string(), "--size", "160x90", "--frames",
                                        "1", "--data", dir.string(), "--save", (dir / "p.sqlite").string(), "lot"});
    if (r.err.find("No picture: EGL") != std::string::npos || r.err.find("No picture: eglInitialize") != std::string::npos)
        GTEST_SKIP() << "no EGL context on this machine: " << r.err;
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(r.err.find("magenta cube"), std::string::npos) << r.err;
    fs::remove_all(dir);
}

// A model file that is there but broken draws nothing at all (a missing one is the magenta
// cube): the picture is the one without the object, and the warning names the file and fault.
TEST(ScreenshotRunTest, ABrokenModelIsDrawnAsNothing) {
    const fs::path dir = fs::temp_directory_path() / ("vilarejo-shot-broken-" + std::to_string(::getpid()));
    fs::create_directories(dir / "scenes");
    fs::create_directories(dir / "assets/models");
    std::ofstream(dir / "assets/models/broken.glb") << "";
    std::ofstream(dir / "scenes/lot.json") << R"({"scene": "lot", "objects": [{"id": "c", "name": "Cam", "position": [0, 1, -5],
        "components": [{"kind": "Camera"}]}, {"id": "b", "name": "B", "position": [0, 1, 0], "scale": [3, 3, 3],
        "components": [{"kind": "MeshRenderer", "mesh": "broken"}]}]})";
    std::ofstream(dir / "scenes/bare.json") << R"({"scene": "bare", "objects": [{"id": "c", "name": "Cam", "position": [0, 1, -5],
        "components": [{"kind": "Camera"}]}]})";
    ImageData pictures[2];
    for (int k = 0; k < 2; ++k) {
        const std::string scene = k ? "bare" : "lot", png = (dir / (scene + ".png")).string();
        const ProcessResult r = runProcess({VILAREJO_EXE, "run", "--screenshot", png, "--size", "160x90", "--frames", "1", "--data",
                                            dir.string(), "--save", (dir / "p.sqlite").string(), scene});
        if (r.err.find("No picture: EGL") != std::string::npos || r.err.find("No picture: eglInitialize") != std::string::npos)
            GTEST_SKIP() << "no EGL context on this machine: " << r.err;
        ASSERT_EQ(r.status, 0) << r.out << r.err;
        if (k == 0) {
            EXPECT_EQ(r.err.find("magenta cube"), std::string::npos) << r.err;
            EXPECT_NE(r.err.find("The mesh broken is not drawn: " + (dir / "assets/models/broken.glb").string() + ": not a glTF binary model (an empty file)"),
                      std::string::npos)
                << r.err;
        }
        std::string error;
        ASSERT_TRUE(readPng(png, pictures[k], error)) << error;
    }
    EXPECT_EQ(pictures[0].rgba, pictures[1].rgba);
    fs::remove_all(dir);
}

}  // namespace

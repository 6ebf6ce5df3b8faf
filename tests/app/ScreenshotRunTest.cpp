// `vilarejo run --screenshot`: the picture size given on the command line, and a run that
// writes its last frame as a PNG of that size.
#include "app/ScreenshotRun.h"
#include "platform/render/Screenshot.h"
#include "support/Process.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

// Picture sizes are checked by calling parsePictureSize directly; the other tests start the real
// program as a child process and judge it by its exit status, its output and the files it leaves.
// Each of those works in a temporary folder of its own, named with the process id so that parallel
// runs do not meet. Status 0 means the picture was written, 2 that an argument was refused, and 1
// that writing failed after the run. On a machine without an EGL context the child says so and the
// test is skipped.
TEST(ScreenshotRunTest, PictureSizesAreTwoSidesFromOneTo8192) {
    // The limits are tried from both sides: 8192 passes and 8193 fails, 1 passes and 0 fails. In
    // refused rows w and h only fill the place and are not compared.
    const struct {
        const char* text;
        bool ok;
        int w, h;
    } cases[] = {{"1280x720", true, 1280, 720}, {"1x1", true, 1, 1},    {"8192x8192", true, 8192, 8192}, {"8193x10", false, 0, 0},
                 {"0x10", false, 0, 0},         {"-5x10", false, 0, 0}, {"1280", false, 0, 0},           {"1280x", false, 0, 0},
                 {"12x34x5", false, 0, 0},      {"axb", false, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Set afresh for each row, so a size read from an earlier row cannot pass for this one's.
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
    // Looked for before the status is asserted, so that a machine that cannot draw skips the test
    // instead of failing it.
    if (r.err.find("No picture: EGL") != std::string::npos || r.err.find("No picture: eglInitialize") != std::string::npos)
        GTEST_SKIP() << "no EGL context on this machine: " << r.err;
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("screenshot: " + png + " (320x200"), std::string::npos) << r.out;
    ImageData image;
    std::string error;
    // The file is decoded again because the printed line could repeat the size asked for while the
    // PNG held another.
    ASSERT_TRUE(readPng(png, image, error)) << error;
    EXPECT_EQ(image.width, 320);
    EXPECT_EQ(image.height, 200);

    // "big" has no two sides to read, so it is refused as a bad argument with status 2.
    const ProcessResult bad = runProcess({VILAREJO_EXE, "run", "--screenshot", png, "--size", "big", "menu"});
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("--size big: give WIDTHxHEIGHT"), std::string::npos) << bad.err;
    const ProcessResult nowhere = runProcess({VILAREJO_EXE, "run", "--screenshot", (dir / "no/such/dir/x.png").string(), "--save",
                                              (dir / "p.sqlite").string(), "--frames", "1", "menu"});
    EXPECT_EQ(nowhere.status, 2);  // told before the run, not after it
    EXPECT_NE(nowhere.err.find("its folder " + (dir / "no/such/dir").string() + " does not exist"), std::string::npos) << nowhere.err;
    fs::remove_all(dir);
}

// A data folder given with --data serves the models too, not only the scenes.
TEST(ScreenshotRunTest, ModelsComeFromTheDataFolderOfTheRun) {
    const fs::path dir = fs::temp_directory_path() / ("vilarejo-shot-data-" + std::to_string(::getpid()));
    fs::create_directories(dir / "scenes");
    fs::create_directories(dir / "assets/models");
    // The copy gets a new name, so a search that went to the source tree's models for building.glb
    // would not satisfy the scene, which asks for only-here.
    fs::copy_file(fs::path(VILAREJO_SOURCE_DIR) / "assets/models/building.glb", dir / "assets/models/only-here.glb");
    // The stream is a temporary that closes at the end of this statement, so the scene is wholly
    // on disk before the child process reads it.
    std::ofstream(dir / "scenes/lot.json") << R"({"scene": "lot", "objects": [{"id": "b", "name": "B", "position": [0, 0, 10],
        "components": [{"kind": "MeshRenderer", "mesh": "only-here"}]}]})";
    const ProcessResult r = runProcess({VILAREJO_EXE, "run", "--screenshot", (dir / "lot.png").string(), "--size", "160x90", "--frames",
                                        "1", "--data", dir.string(), "--save", (dir / "p.sqlite").string(), "lot"});
    if (r.err.find("No picture: EGL") != std::string::npos || r.err.find("No picture: eglInitialize") != std::string::npos)
        GTEST_SKIP() << "no EGL context on this machine: " << r.err;
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    // The magenta cube stands for a missing model, so its absence from the warnings shows that the
    // model was found in this folder.
    EXPECT_EQ(r.err.find("magenta cube"), std::string::npos) << r.err;
    fs::remove_all(dir);
}

// A model file that is there but broken draws nothing at all (a missing one is the magenta
// cube): the picture is the one without the object, and the warning names the file and fault.
TEST(ScreenshotRunTest, ABrokenModelIsDrawnAsNothing) {
    const fs::path dir = fs::temp_directory_path() / ("vilarejo-shot-broken-" + std::to_string(::getpid()));
    fs::create_directories(dir / "scenes");
    fs::create_directories(dir / "assets/models");
    // Writing an empty string still creates the file, with a length of zero: the model is there
    // but has no glTF header to read.
    std::ofstream(dir / "assets/models/broken.glb") << "";
    std::ofstream(dir / "scenes/lot.json") << R"({"scene": "lot", "objects": [{"id": "c", "name": "Cam", "position": [0, 1, -5],
        "components": [{"kind": "Camera"}]}, {"id": "b", "name": "B", "position": [0, 1, 0], "scale": [3, 3, 3],
        "components": [{"kind": "MeshRenderer", "mesh": "broken"}]}]})";
    // The same camera as in lot but without object B: this is the picture the broken model has to
    // match.
    std::ofstream(dir / "scenes/bare.json") << R"({"scene": "bare", "objects": [{"id": "c", "name": "Cam", "position": [0, 1, -5],
        "components": [{"kind": "Camera"}]}]})";
    ImageData pictures[2];
    for (int k = 0; k < 2; ++k) {
        // k = 0 draws lot, with the broken model, and k = 1 draws bare; pictures keeps them in
        // that order.
        const std::string scene = k ? "bare" : "lot", png = (dir / (scene + ".png")).string();
        const ProcessResult r = runProcess({VILAREJO_EXE, "run", "--screenshot", png, "--size", "160x90", "--frames", "1", "--data",
                                            dir.string(), "--save", (dir / "p.sqlite").string(), scene});
        if (r.err.find("No picture: EGL") != std::string::npos || r.err.find("No picture: eglInitialize") != std::string::npos)
            GTEST_SKIP() << "no EGL context on this machine: " << r.err;
        ASSERT_EQ(r.status, 0) << r.out << r.err;
        // Only lot names a mesh, so only its run has a warning to look for.
        if (k == 0) {
            EXPECT_EQ(r.err.find("magenta cube"), std::string::npos) << r.err;
            EXPECT_NE(r.err.find("The mesh broken is not drawn: " + (dir / "assets/models/broken.glb").string() +
                                 ": not a glTF binary model (an empty file)"),
                      std::string::npos)
                << r.err;
        }
        std::string error;
        ASSERT_TRUE(readPng(png, pictures[k], error)) << error;
    }
    // Both pictures come from the same machine at the same size, so the pixels can be compared
    // exactly and no stored reference picture is needed.
    EXPECT_EQ(pictures[0].rgba, pictures[1].rgba);
    fs::remove_all(dir);
}

// The game's own files are never a picture's place, whatever name reaches them, nor is a link,
// a FIFO or a folder: each is refused before the run, and left as it was. A picture that
// cannot be written whole (the disk full) is an error, and no cut-short file is left.
TEST(ScreenshotRunTest, APictureNeverReplacesTheGamesFilesAndAFailedWriteIsAnError) {
    const fs::path dir = fs::temp_directory_path() / ("vilarejo-shot-files-" + std::to_string(::getpid()));
    // Cleared first because mkfifo and the link calls below fail when their names are already
    // taken, as they would be after an earlier run with the same process id.
    fs::remove_all(dir);
    fs::create_directories(dir / "cfg/vilarejo");
    const std::string save = (dir / "p.sqlite").string();
    // A shell sets the settings folder and, for the full disk, a limit on the size of files.
    const auto shot = [&](const std::string& png, const std::string& size = "64x40", const std::string& limit = "unlimited") {
        // After the -c text, the shell takes the cfg folder as $0 and the program with its
        // arguments as "$@". Ignoring XFSZ outlasts exec, so a write past the limit fails with an
        // error the program can report instead of killing it. Since exec replaces the shell, the
        // status returned is the program's own.
        return runProcess({"/bin/sh", "-c", "trap '' XFSZ; ulimit -f " + limit + "; XDG_CONFIG_HOME=\"$0\" exec \"$@\"",
                           (dir / "cfg").string(), VILAREJO_EXE, "run", "--screenshot", png, "--size", size, "--frames", "1", "--save",
                           save, "menu"});
    };
    // This ordinary run has to come first: it creates the save, which the hard link below needs
    // and whose bytes are compared later.
    const ProcessResult first = shot((dir / "first.png").string());
    if (first.err.find("No picture: EGL") != std::string::npos || first.err.find("No picture: eglInitialize") != std::string::npos)
        GTEST_SKIP() << "no EGL context on this machine: " << first.err;
    ASSERT_EQ(first.status, 0) << first.err;
    std::ofstream(dir / "cfg/vilarejo/settings.json") << R"({"moneyCode": "abc"})";
    std::ofstream(dir / "precious.txt") << "precious";
    // A write that followed the link would land in precious.txt, whose text is checked after the
    // cases.
    fs::create_symlink(dir / "precious.txt", dir / "link.png");
    // A hard link is the same file under an unrelated name, so comparing paths cannot tell that it
    // is the save; the file's identity has to be compared.
    fs::create_hard_link(save, dir / "other-name.png");
    // Opening a FIFO for writing normally blocks until a reader comes, and here none does, so it
    // has to be refused without being opened that way.
    ASSERT_EQ(::mkfifo((dir / "pipe.png").c_str(), 0600), 0);
    fs::create_directories(dir / "folder.png");
    // says is the start of the reason, right after the path as it was given. The folder sub is
    // never made, so sub/../p.sqlite leads to the save only once the path has been simplified. For
    // the save p.sqlite, the log is p.log and the lock p.sqlite-lock.
    const struct {
        std::string file;
        const char* says;
    } cases[] = {
        {save, "is the game's save"},
        {(dir / "other-name.png").string(), "is the game's save"},
        {(dir / "sub/../p.sqlite").string(), "is the game's save"},
        {(dir / "p.log").string(), "is the save's log"},
        {save + "-lock", "is the save's lock file"},
        {(dir / "cfg/vilarejo/settings.json").string(), "is the settings file"},
        {(dir / "link.png").string(), "is a symbolic link"},
        {(dir / "pipe.png").string(), "is not a regular file"},
        {(dir / "folder.png").string(), "is a folder"},
        {(dir / "no/such/folder/x.png").string(), "its folder"},
    };
    const auto bytesOf = [](const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    // Taken just before the refused runs. They all name this same save, so equal bytes afterwards
    // show that a refused run left it as it was.
    const std::string saveBytes = bytesOf(save), lockBytes = bytesOf(save + "-lock");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const ProcessResult r = shot(c.file);
        EXPECT_EQ(r.status, 2) << r.out << r.err;
        EXPECT_NE(r.err.find("--screenshot " + c.file + ": " + c.says), std::string::npos) << r.err;
    }
    EXPECT_EQ(bytesOf(save), saveBytes);
    EXPECT_EQ(bytesOf(save + "-lock"), lockBytes);
    EXPECT_EQ(bytesOf(dir / "precious.txt"), "precious");
    EXPECT_EQ(bytesOf(dir / "cfg/vilarejo/settings.json"), R"({"moneyCode": "abc"})");

    // A 1280x720 picture is some 300 KB; files are held to 100 KB.
    const std::string full = (dir / "full.png").string();
    // The shell counts ulimit -f in blocks of 512 bytes: 200 * 512 = 102400 bytes, the 100 KB
    // above. The picture passes that limit part of the way through.
    const ProcessResult r = shot(full, "1280x720", "200");
    // Status 1, not 2: the arguments were good, and it is the writing that failed.
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    EXPECT_NE(r.err.find(full + ": the picture cannot be written there (File too large)"), std::string::npos) << r.err;
    // The line that announces a picture must not be printed when none was kept.
    EXPECT_EQ(r.out.find("screenshot: "), std::string::npos) << r.out;
    EXPECT_FALSE(fs::exists(full));
    // The target itself is gone by the check above; this looks beside it for a leftover whose name
    // is built around full.png, such as .full.png. with an ending.
    for (const auto& e : fs::directory_iterator(dir))
        EXPECT_EQ(e.path().filename().string().find(".full.png."), std::string::npos) << e.path();
    fs::remove_all(dir);
}

}  // namespace

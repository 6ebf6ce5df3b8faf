// A headless run's log file beside the save, and a quit that ends the run where it was asked.
#include "support/Process.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

TEST(HeadlessRunTest, QuitEndsTheRunAtOnceAndTheLogFileLiesBesideTheSave) {
    const fs::path dir = fs::temp_directory_path() / ("vilarejo-headless-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "quit.vsc") << "load menu\nframes 2\nclick UI/Quit\nframes 100\nexpect money 1\n";
    const ProcessResult r = runProcess({VILAREJO_EXE, "run", "--headless", "--script", (dir / "quit.vsc").string(), "--save",
                                        (dir / "progress.sqlite").string(), "--fresh-save"});
    EXPECT_EQ(r.status, 0) << "the lines after the quit are not played\n" << r.err;
    EXPECT_NE(r.out.find("frames run: 2\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("the app quit at frame 2"), std::string::npos) << r.out;
    std::ifstream log(dir / "progress.log");
    std::ostringstream text;
    text << log.rdbuf();
    EXPECT_NE(text.str().find("[info] The app is quitting."), std::string::npos) << text.str();
    fs::remove_all(dir);
}

}  // namespace

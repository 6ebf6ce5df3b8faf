// The driving commands end to end: drive-to's arguments checked as the script is read, the
// driver refusing a vehicle it cannot drive alone, a route of corners driven to a stop, and
// print's JSON lines.
#include "support/Process.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class VehicleCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("vilarejo-drive-to-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    ProcessResult play(const std::string& script) {
        const fs::path p = dir / "s.vsc";
        std::ofstream(p, std::ios::binary) << script;
        return runProcess(
            {VILAREJO_EXE, "run", "--headless", "--script", p.string(), "--save", (dir / "s.sqlite").string(), "--fresh-save"});
    }
    // The feel ground with only its first car shown (the keys drive every car that is).
    static std::string firstCarOnly() {
        std::string s = "load feel\nframes 2\n";
        for (int k = 1; k < 15; ++k) s += "activate Car" + std::to_string(k) + " false\n";
        return s;
    }
    fs::path dir;
};

TEST_F(VehicleCommandsTest, BadArgumentsAreRefusedBeforeAnyFrameRuns) {
    const ProcessResult r =
        play("load feel\ndrive-to 1\ndrive-to a 2\ndrive-to 0 10 -5\ndrive-to 0 10 400 Car0\nprint colour Car0\nstop Car0 Car1\n");
    EXPECT_NE(r.status, 0);
    for (const char* expected : {"s.vsc:2: drive-to takes 2 to 4 arguments, not 1", "s.vsc:3: drive-to: \"a\" is not a number",
                                 "s.vsc:4: drive-to: \"-5\" is not a speed from 0 to 300 km/h", "s.vsc:5: drive-to: \"400\" is not a speed",
                                 "s.vsc:6: print: \"colour\" cannot be printed", "s.vsc:7: stop takes 0 to 1 arguments"})
        EXPECT_NE(r.err.find(expected), std::string::npos) << expected << "\n" << r.err;
    EXPECT_EQ(r.out.find("frames run: 1"), std::string::npos) << "nothing ran";
}

TEST_F(VehicleCommandsTest, TheDriverRefusesAVehicleTheKeysWouldDriveAlongWithOthers) {
    const ProcessResult r = play("load feel\nframes 2\ndrive-to 0 50 30 Car0\nexpect-near Car0 0 0 0 0.5\n");
    EXPECT_NE(r.err.find("drive-to: Car1 takes the keys as well; the keys would drive both"), std::string::npos) << r.err;
    EXPECT_NE(r.out.find("script failures: 1"), std::string::npos) << "nothing moved: the car is still at its start\n" << r.out << r.err;
}

TEST_F(VehicleCommandsTest, ARouteOfCornersIsDrivenToAStopAtItsEndAndPrintWritesJsonLines) {
    // Up the lane, right onto a line 15 m over, and a stop on it.
    const ProcessResult r = play(firstCarOnly() +
                                 "drive-to 0 80 40 Car0\ndrive-to 15 100 15 Car0\ndrive-to 15 160 0 Car0\n"
                                 "expect-speed Car0 0 0.5\nexpect-near Car0 15 0 160 1.5\nexpect-heading Car0 -15 15\n"
                                 "print position Car0\nprint speed Car0\nprint text Nobody\nprint active Car0\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("{\"frame\":"), std::string::npos);
    EXPECT_NE(r.out.find(",\"print\":\"position\",\"path\":\"Car0\",\"value\":[1"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(",\"print\":\"text\",\"path\":\"Nobody\",\"value\":null}"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(",\"print\":\"active\",\"path\":\"Car0\",\"value\":true}"), std::string::npos) << r.out;
}

}  // namespace

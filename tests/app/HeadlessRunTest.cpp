// A headless run's log file beside the save, a quit that ends the run where it was asked, and
// the tour that plain `vilarejo` plays with its summary.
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

// The tour buys a car, does one round of each job and visits the shops; the summary puts each
// change of the money down to its source, and the temporary save is gone afterwards.
TEST(HeadlessRunTest, PlainVilarejoPlaysTheTourAndSummarisesTheMoneyBySource) {
    const ProcessResult r = runProcess({VILAREJO_EXE});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("playing the headless tour"), std::string::npos) << r.out;
    const std::string mark = "Tour save: ";
    const size_t at = r.out.find(mark);
    ASSERT_NE(at, std::string::npos) << r.out;
    const size_t end = r.out.find(" (removed afterwards)", at);
    ASSERT_NE(end, std::string::npos) << r.out;
    EXPECT_FALSE(fs::exists(r.out.substr(at + mark.size(), end - at - mark.size())));
    for (const char* line : {"script failures: 0\n", "errors logged: 0\n",
                             "jobs done: 5 (motorbike deliveries 1, freight 1, ride-hailing 1, gas deliveries 1, tow service 1)\n",
                             // Mixed as a device would play it, no sample of the whole tour reaches full scale.
                             " 0 at full scale (0.00 %), peak 0."})
        EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
    // ... and the loudest stays within the limiter's ceiling (0.89).
    if (const size_t peak = r.out.find("peak 0."); peak != std::string::npos) {
        EXPECT_LE(std::stof(r.out.substr(peak + 5, 5)), 0.89f) << r.out;
    }
    // Each source with what it earned and spent, in the order the tour met them. The freight
    // job pays whatever the board drew; every other amount is fixed by the scenes.
    const char* rows[][3] = {{"cheat keys", "20000", "0"},   {"showroom", "0", "20000"},   {"motorbike deliveries", "150", "0"},
                             {"freight", nullptr, "0"},      {"ride-hailing", "400", "0"}, {"gas deliveries", "540", "0"},
                             {"clothing store", "0", "500"}, {"wheel shop", "0", "1500"},  {"adverts", "300", "0"},
                             {"tow service", "0", "500"}};
    size_t from = r.out.find("money by source:");
    ASSERT_NE(from, std::string::npos) << r.out;
    const auto cellsOf = [&](const std::string& name) -> std::pair<double, double> {
        const size_t line = r.out.find("  " + name + " ", from);
        if (line == std::string::npos) {
            ADD_FAILURE() << name << " is not listed after the previous row\n" << r.out;
            return {-1, -1};
        }
        from = line + 1;
        std::istringstream cells(r.out.substr(line + 2 + name.size(), r.out.find('\n', line) - line));
        double earned = -1, spent = -1;
        cells >> earned >> spent;
        return {earned, spent};
    };
    double earned = 0, spent = 0;
    for (const auto& row : rows) {
        const auto [e, s] = cellsOf(row[0]);
        if (row[1])
            EXPECT_EQ(e, std::stod(row[1])) << row[0];
        else
            EXPECT_GT(e, 0) << row[0];
        EXPECT_EQ(s, std::stod(row[2])) << row[0];
        earned += e;
        spent += s;
    }
    const auto [totalEarned, totalSpent] = cellsOf("total");
    EXPECT_EQ(totalEarned, earned);
    EXPECT_EQ(totalSpent, spent);
    // On a fresh save every unit of money the tour ends with came from one of the sources.
    std::ostringstream money;
    money << "money: " << (earned - spent) << "\n";
    EXPECT_NE(r.out.find(money.str()), std::string::npos) << money.str() << r.out;
    EXPECT_NE(r.out.find("simulation time per frame: mean "), std::string::npos) << r.out;
}

// Where the money went is listed only when the run asks for it: without, nothing watches the
// code a frame runs.
TEST(HeadlessRunTest, TheMoneyBySourceIsListedOnlyWhenAsked) {
    const fs::path dir = fs::temp_directory_path() / ("vilarejo-money-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "earn.vsc") << "load showroom\nframes 2\nkey e\nframes 2\n";
    for (const bool asked : {false, true}) {
        std::vector<std::string> args{
            VILAREJO_EXE,  "run", "--headless", "--script", (dir / "earn.vsc").string(), "--save", (dir / "progress.sqlite").string(),
            "--fresh-save"};
        if (asked) args.push_back("--money-summary");
        const ProcessResult r = runProcess(args);
        EXPECT_EQ(r.status, 0) << r.out << r.err;
        EXPECT_EQ(r.out.find("money: 0\n"), std::string::npos) << "the bonus key paid\n" << r.out;
        EXPECT_EQ(r.out.find("money by source:\n") != std::string::npos, asked) << r.out;
        EXPECT_EQ(r.out.find("  cheat keys ") != std::string::npos, asked) << r.out;
    }
    fs::remove_all(dir);
}

// A disk that fills mid-run (here a file-size limit of 64 KiB, which the log outgrows after a
// dozen commits): the summary and the exit status say the progress was not saved, the error is
// logged once, and what was committed before stays readable.
TEST(HeadlessRunTest, ADiskThatFillsMidRunIsToldAndWhatWasSavedStays) {
    const fs::path dir = fs::temp_directory_path() / ("vilarejo-full-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    {
        std::ofstream script(dir / "fill.vsc");
        script << "load showroom\n";
        for (int i = 0; i < 200; ++i) script << "store set filler" << i << " int " << i << "\nframes 1\n";
    }
    const std::string save = (dir / "progress.sqlite").string();
    // Writes past the limit fail with EFBIG instead of killing the process.
    const ProcessResult r = runProcess({"/bin/sh", "-c", "trap '' XFSZ; ulimit -f 128; exec \"$0\" \"$@\"", VILAREJO_EXE, "run",
                                        "--headless", "--script", (dir / "fill.vsc").string(), "--save", save});
    EXPECT_EQ(r.status, 3) << r.out << r.err;
    EXPECT_NE(r.out.find("money: 0 (not saved)\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("progress NOT SAVED: the last "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("errors logged: 1\n"), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("The progress of this run could not be saved"), std::string::npos) << r.err;

    const ProcessResult dump = runProcess({VILAREJO_EXE, "store", "dump", "--save", save});
    ASSERT_EQ(dump.status, 0) << dump.err;
    EXPECT_NE(dump.out.find("filler0 int 0\n"), std::string::npos) << dump.out;
    EXPECT_EQ(dump.out.find("filler199 "), std::string::npos) << "the last changes never reached the file";
    fs::remove_all(dir);
}

TEST(HeadlessRunTest, ASaveThatIsNoSaveFileIsRefusedAndNothingIsWrittenBesideIt) {
    const fs::path dir = fs::temp_directory_path() / ("vilarejo-paths-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "folder");
    std::ofstream(dir / "s.vsc") << "load menu\nframes 1\n";
    const std::pair<std::string, const char*> cases[] = {
        {"/dev/null", "/dev/null is not a regular file"},
        {(dir / "progress.log").string(), "a .log file is a log, not a save"},
        {(dir / "folder").string(), "folder is not a regular file"},
    };
    for (const auto& [save, problem] : cases) {
        const ProcessResult r = runProcess({VILAREJO_EXE, "run", "--headless", "--script", (dir / "s.vsc").string(), "--save", save});
        EXPECT_EQ(r.status, 2) << save;
        EXPECT_EQ(r.err.rfind("--save " + save + ": ", 0), 0u) << r.err;
        EXPECT_NE(r.err.find(problem), std::string::npos) << r.err;
    }
    for (const char* beside : {"/dev/null-journal", "/dev/null-wal", "/dev/null.log", "/dev/null-lock"})
        EXPECT_FALSE(fs::exists(beside)) << beside;
    fs::remove_all(dir);
}

}  // namespace

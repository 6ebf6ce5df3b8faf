// Settings files: good values override the defaults; bad files and bad values are reported
// by file and key (never by a secret's value) and leave the defaults in place.
#include "platform/services/Settings.h"

#include "app/GameComponents.h"
#include "platform/services/WebAddress.h"
#include "shell/GameSettings.h"

#include "platform/store/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

namespace {

// Checks how a settings file is read, how a change is written back and how keys get their
// defaults. Settings is one object for the whole process, so the fixture resets it before and
// after each test, and each test has its own temporary folder. Reading cases pass JSON text to
// load() and look at the problems it returns and the values left in the global object. Writing
// cases first set() values in memory, then call write() with the file and the keys to store, and
// compare the bytes on disk.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerAllComponents();  // the game's keys, as at start
        Settings::global().reset();
    }
    void TearDown() override { Settings::global().reset(); }
    std::vector<std::string> load(const std::string& text) {
        const auto file = dir / "settings.json";
        // The unnamed stream closes at the end of the statement, so the whole text is on disk
        // before Settings reads it. Each call replaces the file of the call before.
        std::ofstream(file) << text;
        std::vector<std::string> problems;
        Settings::global().load(file, problems);
        return problems;
    }
    TempFolder dir;
};

TEST_F(SettingsTest, GoodValuesReplaceTheDefaultsAndBadOnesAreReportedByKey) {
    const auto problems = load(R"j({
        "linkVideoChannel": "https://videos.example.net/vilarejo",
        "linkSupportForm": "javascript:alert(1)",
        "offlineAdLoads": "sometimes",
        "weather": "snow",
        "adRewardedUnit": "unit-secret-42",
        "adBannerUnit": 7,
        "colour": "blue"})j");
    // Seven keys are given and two are good, linkVideoChannel and adRewardedUnit. ASSERT, because
    // the next line indexes all five problems.
    ASSERT_EQ(problems.size(), 5u);
    // Joined into one string so the check does not depend on the order of the problems.
    const std::string all = problems[0] + problems[1] + problems[2] + problems[3] + problems[4];
    for (const char* key :
         {"linkSupportForm: is not an address", "offlineAdLoads: must be one of fill, no-fill, fail",
          "weather: must be one of clear, overcast, rain, fog, changing", "adBannerUnit: must be a string", "colour: is not a setting"})
        EXPECT_NE(all.find(key), std::string::npos) << key;
    // The value was accepted, yet it must not turn up in the messages about the other keys.
    EXPECT_EQ(all.find("unit-secret-42"), std::string::npos);
    const Settings& s = Settings::global();
    EXPECT_EQ(s.getString(setting::LinkVideoChannel), "https://videos.example.net/vilarejo");
    EXPECT_EQ(s.getString(setting::AdRewardedUnit), "unit-secret-42");
    EXPECT_EQ(s.getString(setting::LinkSupportForm), Settings::defaults().at(setting::LinkSupportForm));
    EXPECT_EQ(s.getString(setting::OfflineAdLoads), "fill");
}

TEST_F(SettingsTest, AFileThatIsNotASettingsObjectKeepsEveryDefault) {
    // The first text is cut short; the second is valid JSON but an array. Either way there is one
    // problem for the whole file rather than one for each key.
    for (const char* text : {"{\"linkVideoChannel\": ", "[1, 2]"}) {
        SCOPED_TRACE(text);
        const auto problems = load(text);
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_NE(problems[0].find("settings.json"), std::string::npos);
        EXPECT_NE(problems[0].find("the default settings are used"), std::string::npos);
        EXPECT_EQ(Settings::global().getString(setting::LinkVideoChannel), Settings::defaults().at(setting::LinkVideoChannel));
    }
}

TEST_F(SettingsTest, AFileThatFailsToParseIsReportedWithoutQuotingItsText) {
    // Each file breaks right after a secret, where the parser's own message would quote it.
    for (const char* text : {R"({"adRewardedUnit": "unit-secret-42" "moneyCode": "x"})", R"({"moneyCode": "code-secret-42)",
                             R"({"adBannerUnit": unit-secret-42})", "{\"moneyCode\": \"code-secret-42\x01\"}"}) {
        SCOPED_TRACE(text);
        const auto problems = load(text);
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_NE(problems[0].find("settings.json: is not valid JSON (line 1, column "), std::string::npos) << problems[0];
        // "secret" is the part that all four samples have in common, so one search covers them.
        EXPECT_EQ(problems[0].find("secret"), std::string::npos) << problems[0];
    }
}

TEST_F(SettingsTest, ANumberBeyondRangeIsAnErrorByKeyAndTheOtherSettingsStillLoad) {
    // Both numbers are well-formed JSON but lie past the largest double, about 1.8e308. They must
    // count as bad values of their keys and not as a broken file, or the link between them would
    // be lost.
    const auto problems = load(R"({"adBannerUnit": 1e400, "linkVideoChannel": "https://videos.example.net/v", "offlineAdLoads": -1e309})");
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0],
              (dir / "settings.json").string() + ": adBannerUnit: is a number beyond the range of numbers; settings are strings");
    EXPECT_NE(problems[1].find("offlineAdLoads: is a number beyond the range of numbers"), std::string::npos) << problems[1];
    EXPECT_EQ(Settings::global().getString(setting::LinkVideoChannel), "https://videos.example.net/v");
    EXPECT_EQ(Settings::global().getString(setting::AdBannerUnit), Settings::defaults().at(setting::AdBannerUnit));
}

TEST_F(SettingsTest, ASettingsPathThatIsNoPlainFileIsRefusedWithoutWaiting) {
    // A FIFO with no writer would block the start for ever if it were opened.
    const auto fifo = dir / "settings.json";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::vector<std::string> problems;
    // load() returns false for something that is there but cannot be used, and true for a file
    // that does not exist.
    EXPECT_FALSE(Settings::global().load(fifo, problems));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0], fifo.string() + ": is not a regular file; the default settings are used");
    // Emptied so that the last check sees only what the second load reports.
    problems.clear();
    EXPECT_TRUE(Settings::global().load(dir / "absent.json", problems)) << "a missing file is the defaults, quietly";
    EXPECT_TRUE(problems.empty());
}

// Reads byte for byte. A file that cannot be opened gives an empty string, which the test with two
// writers counts as a bad read.
std::string fileText(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A change rewrites only its own key: what the game does not know keeps its text (digits
// beyond a double, a number beyond range), the file keeps its mode, a linked settings.json
// stays a link with its target written, and nothing planted beside it is followed.
TEST_F(SettingsTest, AChangeRewritesOnlyItsKeyAndKeepsTheFileItsModeAndItsLink) {
    const auto file = dir / "settings.json";
    // The two odd numbers would change or fail if the writer parsed them into doubles and printed
    // them again, so the comparison below shows that their text is carried over.
    const std::string text =
        "{\n  \"moneyCode\": \"abc\",\n  \"big\": 123456789012345678901234567890,\n  \"huge\": 1e400,\n"
        "  \"soundVolume\": \"1\"\n}\n";
    std::ofstream(file) << text;
    ::chmod(file.c_str(), 0600);
    std::ofstream(dir / "precious") << "precious";
    // A link waits at a name that a writer could pick for its temporary file. If the write went
    // through it, "precious" would be overwritten.
    std::filesystem::create_symlink(dir / "precious", dir / "settings.json.new");
    Settings::global().set(setting::SoundVolume, "0.5");
    Settings::global().set(setting::TrafficDensity, "2");
    std::string error;
    // write() stores only the keys it is given: soundVolume is replaced where it stands, and
    // trafficDensity, which the file lacks, is added at the end with the same indent.
    ASSERT_TRUE(Settings::global().write(file, {setting::SoundVolume, setting::TrafficDensity}, error)) << error;
    EXPECT_EQ(fileText(file),
              "{\n  \"moneyCode\": \"abc\",\n  \"big\": 123456789012345678901234567890,\n  \"huge\": 1e400,\n"
              "  \"soundVolume\": \"0.5\",\n  \"trafficDensity\": \"2\"\n}\n");
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // The mask drops the file type bits and leaves the permissions. A replacement file made with
    // default permissions could open a private file to other users.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(fileText(dir / "precious"), "precious");

    std::filesystem::create_directories(dir / "real");
    std::ofstream(dir / "real/settings.json") << "{}";
    std::filesystem::create_symlink(dir / "real/settings.json", dir / "linked.json");
    ASSERT_TRUE(Settings::global().write(dir / "linked.json", {setting::SoundVolume}, error)) << error;
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "linked.json"));
    // trafficDensity is still "2" in memory but was not named in this call, so it is not written.
    EXPECT_EQ(fileText(dir / "real/settings.json"), "{\n  \"soundVolume\": \"0.5\"\n}\n");
    // The folder "new" does not exist yet; write() has to create it.
    ASSERT_TRUE(Settings::global().write(dir / "new/settings.json", {setting::SoundVolume}, error)) << error;
    EXPECT_EQ(fileText(dir / "new/settings.json"), "{\n  \"soundVolume\": \"0.5\"\n}\n");
}

// What the reader refuses, the writer leaves alone: too deep (the old writer made 200 MB of
// 20 KB), not JSON, read-only, a FIFO (which would block the game), a folder.
TEST_F(SettingsTest, AFileTheReaderRefusesOrThatIsNoWritablePlainFileIsNeverRewritten) {
    const auto deep = dir / "deep.json", broken = dir / "broken.json", readOnly = dir / "readonly.json", fifo = dir / "fifo.json";
    // The brackets balance, so the text is well formed and only its depth of 10000, against a
    // limit of 256, makes the reader refuse it.
    std::ofstream(deep) << "{\"x\":" << std::string(10000, '[') << std::string(10000, ']') << "}";
    std::ofstream(broken) << "{\"moneyCode\": ";
    std::ofstream(readOnly) << "{}";
    ::chmod(readOnly.c_str(), 0444);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_directories(dir / "folder.json");
    const std::pair<std::filesystem::path, std::string> cases[] = {
        {deep, "is not valid JSON (x[0][0][0][0]...: nests deeper than 256 levels)"},
        {broken, "is not valid JSON (line 1"},
        {readOnly, "is read-only"},
        {fifo, "is not a regular file"},
        {dir / "folder.json", "is not a regular file"},
    };
    for (const auto& [file, says] : cases) {
        SCOPED_TRACE(file.string());
        // False for the FIFO and the folder, which keeps fileText() away from them: opening a FIFO
        // that has no writer would hang the test.
        const bool plain = std::filesystem::is_regular_file(file);
        const std::string before = plain ? fileText(file) : "";
        std::string error;
        EXPECT_FALSE(Settings::global().write(file, {setting::SoundVolume}, error));
        // rfind with position 0 matches only at the start, so the message must begin with the path
        // and the reason.
        EXPECT_EQ(error.rfind(file.string() + ": " + says, 0), 0u) << error;
        EXPECT_NE(error.find("the change was not saved"), std::string::npos) << error;
        if (plain) {
            EXPECT_EQ(fileText(file), before);
        }
    }
}

// Two games changing settings at once: each keeps the other's change, and a third reading the
// file never finds it missing, empty or cut short.
TEST_F(SettingsTest, TwoWritersAtOnceKeepBothChangesAndAReaderAlwaysFindsAWholeFile) {
    const auto file = dir / "settings.json";
    std::ofstream(file) << "{\"moneyCode\": \"abc\"}\n";
    pid_t children[2];
    for (int c = 0; c < 2; ++c) {
        // After the fork each child has its own copy of the global Settings, so the file is all
        // that the two writers share.
        children[c] = ::fork();
        ASSERT_GE(children[c], 0);
        // The child leaves through _exit, so it neither runs on into the parent's checks nor does
        // the cleanup of a normal exit.
        if (children[c] == 0) {
            const char* key = c ? setting::TrafficDensity : setting::SoundVolume;
            std::string error;
            bool ok = true;
            // The values alternate between 0 and 1, and the last round, k = 149, is odd, so each
            // writer ends on "1".
            for (int k = 0; k < 150 && ok; ++k) {
                Settings::global().set(key, std::to_string(k % 2));
                ok = Settings::global().write(file, {key}, error);
            }
            ::_exit(ok ? 0 : 1);
        }
    }
    int whole = 0, bad = 0;
    int status[2] = {-1, -1};
    // Reads the file over and over until both children have ended, with at least one read even if
    // they finish at once.
    for (bool running = true; running;) {
        running = false;
        for (int c = 0; c < 2; ++c)
            if (status[c] == -1 && ::waitpid(children[c], &status[c], WNOHANG) == 0) {
                // waitpid gives 0 while the child still runs. -1 marks a child not yet collected,
                // so it is asked about again; once a real status is stored, the child is not
                // waited for twice.
                status[c] = -1;
                running = true;
            }
        // A whole file still has the moneyCode entry and ends in a newline. A missing or empty
        // file fails the first test, and one cut short lacks at least the newline.
        const std::string text = fileText(file);
        (text.find("\"moneyCode\": \"abc\"") != std::string::npos && !text.empty() && text.back() == '\n' ? whole : bad)++;
    }
    EXPECT_EQ(bad, 0) << whole << " whole reads";
    for (int s : status) EXPECT_TRUE(WIFEXITED(s) && WEXITSTATUS(s) == 0) << "a writer was refused";
    // Both writers have ended. Had one written back an old copy of the file, the other's key would
    // be missing or could be back at "0".
    const std::string last = fileText(file);
    EXPECT_NE(last.find("\"soundVolume\": \"1\""), std::string::npos) << last;
    EXPECT_NE(last.find("\"trafficDensity\": \"1\""), std::string::npos) << last;
}

TEST(SettingsDefaults, EveryLinkDefaultIsAnAddressTheGameOpens) {
    // No fixture runs here, so the game's keys have to be registered first for their links to be
    // among the defaults.
    registerAllComponents();
    for (const auto& [key, value] : Settings::defaults()) {
        // Only keys that start with "link" are addresses; an empty result from webAddressProblem
        // means there is nothing wrong with the value.
        if (key.rfind("link", 0) != 0) continue;
        EXPECT_FALSE(webAddressProblem(value).has_value()) << key;
    }
}

// A key the game adds is a setting a file may give from then on, with its check; giving the key
// again replaces its default but never a value the player's file set.
TEST_F(SettingsTest, AnAddedKeyIsReadWithItsCheckAndAddingItAgainKeepsTheFilesValue) {
    // A check returns the reason for refusing a value, or nothing to accept it: "ab" has length 2
    // and is refused, "abc" has 3 and passes.
    const auto odd = [](const std::string& v) -> std::optional<std::string> {
        if (v.size() % 2 == 0) return "must have an odd length";
        return std::nullopt;
    };
    EXPECT_EQ(load(R"({"testAddedKey": "abc"})").size(), 1u) << "not a setting before it is added";
    Settings::addDefault("testAddedKey", "x", odd);
    EXPECT_EQ(Settings::global().getString("testAddedKey"), "x");
    auto problems = load(R"({"testAddedKey": "ab"})");
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("testAddedKey: must have an odd length; the default is used"), std::string::npos) << problems[0];
    // The refused value left the default in place.
    EXPECT_EQ(Settings::global().getString("testAddedKey"), "x");
    EXPECT_TRUE(load(R"({"testAddedKey": "abc"})").empty());
    // The new default "y" stays hidden behind "abc" from the file until reset() drops that value.
    // The key itself outlives the reset, so its name must not clash with a real setting.
    Settings::addDefault("testAddedKey", "y", odd);
    EXPECT_EQ(Settings::global().getString("testAddedKey"), "abc");
    Settings::global().reset();
    EXPECT_EQ(Settings::global().getString("testAddedKey"), "y");
}

}  // namespace

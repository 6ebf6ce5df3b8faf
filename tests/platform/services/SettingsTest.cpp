// Settings files: good values override the defaults; bad files and bad values are reported
// by file and key (never by a secret's value) and leave the defaults in place.
#include "platform/services/Settings.h"

#include "platform/services/WebAddress.h"

#include "platform/store/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Writes small JSON texts to a settings file, loads them into the process-wide Settings, and
// checks both the resulting values and the list of problems. Since Settings::global() outlives
// each test, it is reset before and after every one, so no loaded value leaks into the next. The
// checks on the problem texts also make sure that secret values are not quoted. The final test
// reads only the built-in defaults and so needs no fixture.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override { Settings::global().reset(); }
    void TearDown() override { Settings::global().reset(); }
    std::vector<std::string> load(const std::string& text) {
        const auto file = dir / "settings.json";
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before it is loaded. Opening it also truncates, so a test may call this
        // repeatedly in a loop.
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
        "adRewardedUnit": "unit-secret-42",
        "adBannerUnit": 7,
        "colour": "blue"})j");
    // Six keys go in: two are good and four are bad, one problem each. The assertion also guards
    // the indexing below.
    ASSERT_EQ(problems.size(), 4u);
    // Joined into one text so that the checks do not depend on the order of the problems.
    const std::string all = problems[0] + problems[1] + problems[2] + problems[3];
    for (const char* key : {"linkSupportForm: is not an address", "offlineAdLoads: must be one of fill, no-fill, fail",
                            "adBannerUnit: must be a string", "colour: is not a setting"})
        EXPECT_NE(all.find(key), std::string::npos) << key;
    // The secret was accepted, as the value check below shows, yet it must not appear in the
    // complaints about other keys.
    EXPECT_EQ(all.find("unit-secret-42"), std::string::npos);
    const Settings& s = Settings::global();
    EXPECT_EQ(s.getString(setting::LinkVideoChannel), "https://videos.example.net/vilarejo");
    EXPECT_EQ(s.getString(setting::AdRewardedUnit), "unit-secret-42");
    EXPECT_EQ(s.getString(setting::LinkSupportForm), Settings::defaults().at(setting::LinkSupportForm));
    EXPECT_EQ(s.getString(setting::OfflineAdLoads), "fill");
}

TEST_F(SettingsTest, AFileThatIsNotASettingsObjectKeepsEveryDefault) {
    // One text breaks off before its value; the other is valid JSON but an array. Both must end in
    // the same single problem.
    for (const char* text : {"{\"linkVideoChannel\": ", "[1, 2]"}) {
        SCOPED_TRACE(text);
        const auto problems = load(text);
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_NE(problems[0].find("settings.json"), std::string::npos);
        EXPECT_NE(problems[0].find("the default settings are used"), std::string::npos);
        EXPECT_EQ(Settings::global().getString(setting::LinkVideoChannel), Settings::defaults().at(setting::LinkVideoChannel));
    }
}

// The texts fail in different ways: a missing comma, a string that never closes, a bare word, and
// a raw control character inside a string. Each is a single line, so the reported line is always 1
// and only the column varies.
TEST_F(SettingsTest, AFileThatFailsToParseIsReportedWithoutQuotingItsText) {
    // Each file breaks right after a secret, where the parser's own message would quote it.
    for (const char* text : {R"({"adRewardedUnit": "unit-secret-42" "moneyCode": "x"})", R"({"moneyCode": "code-secret-42)",
                             R"({"adBannerUnit": unit-secret-42})", "{\"moneyCode\": \"code-secret-42\x01\"}"}) {
        SCOPED_TRACE(text);
        const auto problems = load(text);
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_NE(problems[0].find("settings.json: is not valid JSON (line 1, column "), std::string::npos) << problems[0];
        // Both sample values contain "secret", so this one search covers all four texts.
        EXPECT_EQ(problems[0].find("secret"), std::string::npos) << problems[0];
    }
}

TEST_F(SettingsTest, ANumberBeyondRangeIsAnErrorByKeyAndTheOtherSettingsStillLoad) {
    // A double ends near 1.8e308, so 1e400 and -1e309 overflow in either direction. The good link
    // between them shows that loading carries on past the first one.
    const auto problems = load(R"({"adBannerUnit": 1e400, "linkVideoChannel": "https://videos.example.net/v", "offlineAdLoads": -1e309})");
    ASSERT_EQ(problems.size(), 2u);
    // Compared whole, which fixes the form path, key, reason and leaves no room for the number
    // itself.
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
    EXPECT_FALSE(Settings::global().load(fifo, problems));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0], fifo.string() + ": is not a regular file; the default settings are used");
    // Emptied so that the last check speaks only for the absent file.
    problems.clear();
    EXPECT_TRUE(Settings::global().load(dir / "absent.json", problems)) << "a missing file is the defaults, quietly";
    EXPECT_TRUE(problems.empty());
}

TEST(SettingsDefaults, EveryLinkDefaultIsAnAddressTheGameOpens) {
    for (const auto& [key, value] : Settings::defaults()) {
        // Picks out the link settings by key prefix; the other defaults need not be addresses.
        if (key.rfind("link", 0) != 0) continue;
        EXPECT_FALSE(webAddressProblem(value).has_value()) << key;
    }
}

}  // namespace

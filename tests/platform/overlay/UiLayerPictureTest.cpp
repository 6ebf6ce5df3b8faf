// Pictures of the interface, drawn offscreen by `vilarejo run --screenshot` and read back: the
// showroom shows a car's price and its buy button, the town's HUD its money, speed and minimap,
// an interstitial advert covers the screen until it is closed, and a save that cannot be
// written is told on screen.
#include "platform/render/Screenshot.h"
#include "platform/ui/RectLayout.h"
#include "platform/services/UiFont.h"
#include "support/Process.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

namespace fs = std::filesystem;

namespace {

struct Rgb {
    int r, g, b;
};

class UiPicture : public ::testing::Test {
protected:
    UiPicture() : dir(fs::temp_directory_path() / ("vilarejo-ui-shot-" + std::to_string(::getpid()))) { fs::create_directories(dir); }
    ~UiPicture() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // Plays `script` headless and draws its last frame at 1280x720; false (the test skipped)
    // when the machine has no EGL.
    bool shoot(const std::string& name, const std::string& script) {
        const fs::path file = dir / (name + ".vsc");
        std::ofstream(file) << script;
        const std::string png = (dir / (name + ".png")).string();
        const ProcessResult r = runProcess({VILAREJO_EXE, "run", "--screenshot", png, "--size", "1280x720", "--script", file.string(),
                                            "--save", (dir / (name + ".sqlite")).string(), "--fresh-save"});
        if (r.err.find("No picture: EGL") != std::string::npos || r.err.find("No picture: eglInitialize") != std::string::npos)
            return false;
        EXPECT_EQ(r.status, 0) << r.out << r.err;
        EXPECT_EQ(r.err.find("The interface is not drawn"), std::string::npos) << r.err;
        std::string error;
        EXPECT_TRUE(readPng(png, image, error)) << error;
        return true;
    }

    Rgb at(int x, int y) const {
        const size_t i = (size_t(y) * size_t(image.width) + size_t(x)) * 4;
        return {image.rgba[i], image.rgba[i + 1], image.rgba[i + 2]};
    }
    // How many pixels of a box (x, y, w, h) are within `tolerance` of a colour.
    int count(int x, int y, int w, int h, Rgb c, int tolerance = 40) const {
        int n = 0;
        for (int yy = y; yy < y + h; ++yy)
            for (int xx = x; xx < x + w; ++xx) {
                const Rgb p = at(xx, yy);
                if (std::abs(p.r - c.r) + std::abs(p.g - c.g) + std::abs(p.b - c.b) <= tolerance) ++n;
            }
        return n;
    }

    fs::path dir;
    ImageData image;
};

const Rgb White{255, 255, 255};
const Rgb ButtonBlue{51, 92, 158};  // the interface's button colour
const Rgb MoneyRed{255, 0, 0};      // the town's money while it is negative
const Rgb AdvertCover{13, 18, 31};  // the full-screen advert's background
const Rgb MapArrow{255, 209, 51};   // the player's arrow on the minimap
const Rgb NoticeRed{179, 26, 26};   // the notice that progress is not being saved

#define SHOOT_OR_SKIP(name, script) \
    if (!shoot(name, script)) GTEST_SKIP() << "no EGL context on this machine"

TEST_F(UiPicture, TheShowroomShowsTheCarsPriceAndTheBuyButton) {
    SHOOT_OR_SKIP("showroom",
                  "load showroom\nframes 2\nclick UI/Showroom/Next\nframes 2\nexpect active UI/Showroom/Panels/Panel2/Buy true\n");
    // The price, large and white, at the centre (440, 520, 400 x 40).
    EXPECT_GT(count(440, 520, 400, 40, White), 60);
    // The buy button beside it (850, 518, 200 x 44): blue, with its white label.
    EXPECT_GT(count(850, 518, 200, 44, ButtonBlue), 6000);
    EXPECT_GT(count(900, 528, 100, 24, White), 30);
    // Nothing where an owned car's start button sits (490, 570, 300 x 44).
    EXPECT_LT(count(490, 570, 300, 44, ButtonBlue), 100);
}

TEST_F(UiPicture, TheTownsHudShowsTheMoneyTheSpeedAndTheMinimap) {
    // In debt, the town shows its money in its negative colour, red; on foot, no vehicle's
    // controls and no speed.
    const std::string town = "store set Dinheiro float -50\nload cidade\nframes 10\nexpect text UI/Money -50\n";
    SHOOT_OR_SKIP("town", town);
    EXPECT_EQ(count(1136, 671, 128, 30, White, 60), 0);
    EXPECT_LT(count(16, 664, 600, 44, ButtonBlue), 500) << "no dashboard on foot";
    ASSERT_TRUE(shoot("car", town + "move Walking/Person -169.7 0 5\nframes 3\nclick Player/GetInZone/GetIn/GetIn\nframes 3\n"));
    EXPECT_GT(count(16, 12, 240, 40, MoneyRed), 60);  // "-50" in red
    EXPECT_EQ(count(16, 12, 240, 40, White, 30), 0);
    EXPECT_GT(count(1136, 671, 128, 30, White, 60), 40);    // "0 km/h"
    EXPECT_GT(count(16, 664, 600, 44, ButtonBlue), 8000);   // the car's dashboard
    EXPECT_GT(count(1164, 96, 20, 20, MapArrow), 20);       // the minimap, with the player's arrow
    EXPECT_GT(count(16, 478, 592, 44, ButtonBlue), 15000);  // the phone, folded to its heading
    EXPECT_LT(count(204, 64, 180, 44, ButtonBlue), 500) << "the phone's buttons stay folded away";
}

TEST_F(UiPicture, AnInterstitialCoversTheScreenAndGoesAwayOnClose) {
    const std::string open = "load menu\nframes 1\nwait 0.5\nclick UI/Adverts/Interstitial\nads expect showing interstitial\nframes 2\n";
    SHOOT_OR_SKIP("advert", open);
    const int corners = count(0, 0, 100, 100, AdvertCover, 12) + count(1180, 620, 100, 100, AdvertCover, 12);
    EXPECT_EQ(corners, 20000);
    EXPECT_GT(count(1200, 16, 64, 64, ButtonBlue), 2500);  // its close button
    ASSERT_TRUE(shoot("closed", open + "click OfflineAds/FullScreen/Close\nads expect showing none\nframes 2\n"));
    EXPECT_LT(count(0, 0, 100, 100, AdvertCover, 12), 100);
    EXPECT_GT(count(490, 160, 300, 64, ButtonBlue), 10000);  // the menu's play button again
}

// The menu's first button in English reads "Play": its white label is as wide as DejaVu Sans
// draws "Play", not "Jogar".
TEST_F(UiPicture, InEnglishTheMenusFirstButtonReadsPlay) {
    const char* was = std::getenv("LANGUAGE");
    const std::string saved = was ? was : "";
    const auto labelWidth = [&](const char* language) {
        setenv("LANGUAGE", language, 1);
        const bool shot = shoot(std::string("menu-") + language, "load menu\nframes 2\n");
        int left = 1 << 30, right = -1;
        for (int y = 160; shot && y < 224; ++y)
            for (int x = 490; x < 790; ++x)
                if (count(x, y, 1, 1, White, 60)) left = std::min(left, x), right = std::max(right, x);
        return shot ? right - left + 1 : -1;
    };
    const int en = labelWidth("en"), pt = labelWidth("pt");
    if (was)
        setenv("LANGUAGE", saved.c_str(), 1);
    else
        unsetenv("LANGUAGE");
    if (en < 0) GTEST_SKIP() << "no EGL context on this machine";
    std::string error;
    const auto font = UiFont::load(UiFont::defaultPath(), error);
    ASSERT_TRUE(font) << error;
    // The play button's label is large; the ink is a few pixels narrower than the advances.
    const float play = font->width("Play", RectLayout::LargeTextSize), jogar = font->width("Jogar", RectLayout::LargeTextSize);
    EXPECT_NEAR(en, play, 6);
    EXPECT_NEAR(pt, jogar, 6);
    EXPECT_GT(jogar - play, 10);
}

TEST_F(UiPicture, ASaveThatCannotBeWrittenIsToldOnScreen) {
    SHOOT_OR_SKIP("saving", "load menu\nframes 2\n");
    EXPECT_EQ(count(900, 206, 364, 40, NoticeRed), 0) << "no notice while the save is written";
    // The same save refusing every write, as a full disk would.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "saving.sqlite").c_str(), &db), SQLITE_OK);
    for (const char* when : {"INSERT", "UPDATE"}) {
        const std::string sql = std::string("CREATE TRIGGER full_") + when + " BEFORE " + when +
                                " ON progress BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END";
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    }
    sqlite3_close(db);
    const fs::path script = dir / "full.vsc";
    std::ofstream(script) << "store set Dinheiro float 10\nload menu\nframes 5\n";
    const std::string png = (dir / "full.png").string();
    const ProcessResult r = runProcess({VILAREJO_EXE, "run", "--screenshot", png, "--size", "1280x720", "--script", script.string(),
                                        "--save", (dir / "saving.sqlite").string()});
    EXPECT_EQ(r.status, 3) << "a run whose progress was not saved does not end as a success\n" << r.out << r.err;
    std::string error;
    ASSERT_TRUE(readPng(png, image, error)) << error;
    EXPECT_GT(count(900, 206, 364, 40, NoticeRed), 3000) << "the notice under the minimap";
    EXPECT_GT(count(900, 206, 364, 40, White, 60), 100) << "with its text";
}

}  // namespace

// The play recorder: windowed play made of synthetic events (keys held to drive, keys pressed,
// taps on the interface) is written as a scenario script that replays headless to the same
// money, stored keys and player position; and the words it writes read back as written.
#include "app/PlayRecorder.h"

#include "app/HeadlessRun.h"
#include "app/Windowed.h"

#include "app/GameComponents.h"
#include "app/GameSession.h"
#include "app/ScenarioScript.h"
#include "platform/core/NumberFormat.h"
#include "platform/services/Application.h"
#include "platform/core/Log.h"
#include "platform/services/Settings.h"
#include "platform/store/ProgressStore.h"
#include "platform/ui/InputField.h"
#include "platform/ui/PauseMenu.h"
#include "platform/ui/Slider.h"
#include "platform/overlay/UiLayer.h"
#include "platform/ui/UiLayout.h"
#include "state/DataGame.h"
#include "support/ObjectPlaces.h"

#include <SDL.h>
#include <gmock/gmock.h>

#include <fstream>
#include <sstream>

#include <filesystem>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using ::testing::HasSubstr;

namespace {

// What a play and its replay are compared by. The default position is the zero vector, which is
// also what `outcome` gives when the scene has no `Walking/Person`.
struct Outcome {
    float money = 0;
    std::vector<std::string> store;
    Vec3 player;
};

// Each entry becomes one `key=value` text, so two stores compare as plain vectors and a mismatch
// prints readable lines.
std::vector<std::string> storeLines(ProgressStore& st) {
    std::vector<std::string> out;
    for (const StoreEntry& e : st.entries())
        out.push_back(e.key + "=" + (e.type == StoreEntry::Type::Int ? std::to_string(e.intValue) : formatFloat(e.floatValue)));
    return out;
}

// The town starts the player on foot.
Outcome outcome(GameSession& s) {
    // A missing person gives the zero vector instead of a crash. Two missing persons would then
    // compare as equal, which is why the replay test also checks that the player moved away from
    // where he started.
    SceneObject* p = s.engine().findByPath("Walking/Person");
    return {DataGame::Result, storeLines(s.store()), p ? p->position() : Vec3{}};
}

// Class state, settings, the decimal separator and the log level belong to the whole process, not
// to a session, so the fixture puts them in a known state before each test. The decimal point
// matters to the tests that compare script text such as `1234.5`.
class PlayRecorderTest : public ::testing::Test {
protected:
    // The process id keeps test processes that run at the same time out of each other's folder.
    // Tests within one process reuse the name, which works because the destructor removes the
    // folder.
    PlayRecorderTest() : dir(fs::temp_directory_path() / ("vilarejo-record-" + std::to_string(::getpid()))) {
        fs::create_directories(dir);
        registerAllComponents();
        resetAllClassState();
        Settings::global().reset();
        setDecimalSeparator('.');
        setConsoleLogLevel(LogLevel::Error);
    }
    ~PlayRecorderTest() override {
        resetAllClassState();
        // The overload with an error code keeps a failed removal from throwing out of the
        // destructor.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // A save can be open in one session at a time, so a test ends the session before it opens the
    // same name again. Replays use a name of their own: they start from an empty store, and
    // whatever they end with has to come from the script.
    std::unique_ptr<GameSession> open(const std::string& save) {
        SessionOptions so;
        so.sceneFolders = GameSession::defaultSceneFolders(VILAREJO_SOURCE_DIR);
        so.savePath = dir / save;
        std::vector<std::string> messages;
        auto s = GameSession::open(so, messages);
        Application::of(s->engine()).setLauncher(Application::recordOnly());
        return s;
    }

    fs::path dir;
};

// One drawn frame of the windowed loop: the frame, then the interface with the events given.
void step(GameSession& s, PlayRecorder& rec, UiLayer& ui) {
    // The recorder is told first, so that keys set since the previous step count for the frame
    // about to run: `up` held and then 90 steps is written as `hold up 90`.
    rec.beforeFrame();
    s.runFrames(1);
    ui.draw(s.engine(), 1280, 720, 0);
}

// Taps the middle of an object as it is laid out at 1280 by 720, the size `step` draws at; another
// size here would put the tap in the wrong place. No frame runs in between, so a tap adds nothing
// to the recorded frame counts.
void tapObject(GameSession& s, UiLayer& ui, const std::string& path) {
    for (const UiItem& i : UiLayout::compute(s.engine(), UiLayout::screen(1280, 720)))
        if (i.object->path() == path) {
            const UiRect r = i.tapRect();
            // A rectangle at x 100 with width 40 is tapped at x 120. The press gets a draw of its
            // own before the release, so the interface meets them one after the other.
            ui.pointer({r.x + r.w / 2, r.y + r.h / 2, true, false});
            ui.draw(s.engine(), 1280, 720, 0);
            ui.pointer({r.x + r.w / 2, r.y + r.h / 2, false, false});
            return;
        }
    ADD_FAILURE() << path << " is not shown";
}

TEST_F(PlayRecorderTest, ARecordingReplaysHeadlessToTheSameMoneyStoreAndPosition) {
    Outcome played;
    Vec3 start;
    std::string script;
    {
        auto s = open("played.sqlite");
        // Stored before the scene loads and before the recorder exists, yet expected in the script
        // ahead of `load`: the replay needs the same starting money.
        s->store().setFloat("Dinheiro", 1234.5f);
        ASSERT_TRUE(s->loadScene("cidade"));
        Input& in = s->engine().input();
        UiLayer ui;
        PlayRecorder rec(*s);
        for (int f = 0; f < 20; ++f) step(*s, rec, ui);
        // Taken after the idle frames, so that the distance checked at the end comes from the held
        // keys and not from the player settling in the scene.
        start = outcome(*s).player;
        in.setHeld("up", true);  // walk off, then turn right for a while
        for (int f = 0; f < 90; ++f) step(*s, rec, ui);
        in.setHeld("right", true);
        for (int f = 0; f < 40; ++f) step(*s, rec, ui);
        in.setHeld("up", false);
        in.setHeld("right", false);
        in.pressKey("e");  // the money counter's bonus key
        step(*s, rec, ui);
        tapObject(*s, ui, "UI/Pause");
        step(*s, rec, ui);
        tapObject(*s, ui, "PauseMenu/Panel/Resume");
        step(*s, rec, ui);
        in.setHeld("down", true);
        for (int f = 0; f < 30; ++f) step(*s, rec, ui);
        in.setHeld("down", false);
        for (int f = 0; f < 10; ++f) step(*s, rec, ui);
        // The money is read here because it lives in class state, which is reset before the
        // replay.
        played = outcome(*s);
        script = rec.script();
        std::string error;
        ASSERT_TRUE(rec.write(dir / "play.vsc", error)) << error;
    }
    // A new `hold` line begins whenever the set of held keys changes: 20 frames with none, 90 with
    // `up`, 40 with both. The keys are not written in the order they were pressed, since `up` came
    // first but the line says `right up`.
    EXPECT_THAT(script, HasSubstr("store set Dinheiro float 1234.5\nload cidade\nhold 20\nhold up 90\nhold right up 40\nkey e\n"));
    EXPECT_THAT(script, HasSubstr("click UI/Pause\n"));
    EXPECT_THAT(script, HasSubstr("click PauseMenu/Panel/Resume\n"));
    EXPECT_NE(played.money, 1234.5f);  // the bonus key paid

    // Ending the session does not clear class state; without this the replay would begin with the
    // money the play ended with.
    resetAllClassState();
    std::vector<std::string> errors;
    const auto replay = ScenarioScript::readFile(dir / "play.vsc", errors);
    ASSERT_TRUE(replay) << ::testing::PrintToString(errors);
    auto s = open("replayed.sqlite");
    EXPECT_THAT(replay->run(*s), ::testing::IsEmpty());
    s->runFrames(0);
    const Outcome again = outcome(*s);
    EXPECT_EQ(again.money, played.money);
    EXPECT_EQ(again.store, played.store);
    EXPECT_FLOAT_EQ(again.player.x, played.player.x);
    EXPECT_FLOAT_EQ(again.player.y, played.player.y);
    EXPECT_FLOAT_EQ(again.player.z, played.player.z);
    // The player did walk.
    EXPECT_GT(std::abs(played.player.x - start.x) + std::abs(played.player.z - start.z), 2.0f);
}

// What a key does to the pause menu is recorded (the windowed loop runs no frames while it is
// open, so it is no `key`), and the volume moved there replays without a failure; what is typed
// into a code field is never written, only that it was typed; and the file holds each line
// as soon as it is made, before the play ends.
TEST_F(PlayRecorderTest, ThePauseMenusKeysAreRecordedSecretsAreNotAndLinesReachTheFileAtOnce) {
    const char* oldConfig = std::getenv("XDG_CONFIG_HOME");
    // Copied because `setenv` may invalidate the pointer `getenv` returned. Afterwards `oldConfig`
    // only tells whether the variable was set, so that an unset one is unset again and not left
    // empty.
    const std::string keptConfig = oldConfig ? oldConfig : "";
    setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);  // the volume is written to the settings
    const fs::path file = dir / "pause.vsc";
    // Reads the file anew through a separate stream, so a line still held in the recorder's memory
    // would not be found.
    const auto fileText = [&] {
        std::ifstream in(file);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    std::string script;
    float volume = 0;
    {
        auto s = open("played.sqlite");
        ASSERT_TRUE(s->loadScene("showroom"));
        UiLayer ui;
        PlayRecorder rec(*s);
        std::string error;
        ASSERT_TRUE(rec.open(file, error)) << error;
        for (int f = 0; f < 5; ++f) step(*s, rec, ui);
        auto* field = s->engine().findByPath("UI/CodeField/Input");
        ASSERT_TRUE(field && field->getComponent<InputField>());
        // Typing ends the run of five frames, so `hold 5` has to be in the file ahead of the
        // remark about the field.
        field->getComponent<InputField>()->type("segredo777");
        EXPECT_THAT(fileText(), HasSubstr("load showroom\nhold 5\n# typed into the secret field UI/CodeField/Input"));
        // Only the interface is drawn here, without `step`, as no frames run while the menu is
        // open.
        ui.key("escape", true);
        ui.key("escape", false);
        ui.draw(s->engine(), 1280, 720, 0);
        ASSERT_TRUE(PauseMenu::openIn(s->engine()));
        s->engine().findByPath("PauseMenu/Panel/Volume")->getComponent<Slider>()->slide(0.25f);
        volume = s->engine().findByPath("PauseMenu/Panel/Volume")->getComponent<Slider>()->value();
        ui.key("escape", true);
        ui.key("escape", false);
        ui.draw(s->engine(), 1280, 720, 0);
        ASSERT_FALSE(PauseMenu::openIn(s->engine()));
        for (int f = 0; f < 5; ++f) step(*s, rec, ui);
        EXPECT_THAT(fileText(), HasSubstr("pause open\nslide PauseMenu/Panel/Volume 0.25\npause resume\n"));
        // A hold's length is known only when it ends, so the last five frames are looked for after
        // `finish`.
        ASSERT_TRUE(rec.finish(error)) << error;
        script = fileText();
    }
    EXPECT_THAT(script, HasSubstr("pause resume\nhold 5\n"));
    EXPECT_THAT(script, ::testing::Not(HasSubstr("segredo777")));

    resetAllClassState();
    std::vector<std::string> errors;
    const auto replay = ScenarioScript::readFile(file, errors);
    ASSERT_TRUE(replay) << ::testing::PrintToString(errors);
    auto s = open("replayed.sqlite");
    EXPECT_THAT(replay->run(*s), ::testing::IsEmpty());
    EXPECT_FLOAT_EQ(s->engine().findByPath("PauseMenu/Panel/Volume")->getComponent<Slider>()->value(), volume);
    EXPECT_FALSE(PauseMenu::openIn(s->engine()));
    if (oldConfig)
        setenv("XDG_CONFIG_HOME", keptConfig.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
}

// A recording never replaces the save, its log or anything that is not a regular file: the
// play does not start.
TEST_F(PlayRecorderTest, ARecordingIsRefusedBeforeThePlayWhenItsFileIsTheGamesOwnOrNoRegularFile) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const fs::path save = dir / "kept.sqlite";
    {
        // The inner scope ends the session and with it the lock on the save, so the runs below are
        // refused for their recording path and not for a save in use.
        auto s = open("kept.sqlite");
        s->store().setInt("Dinheiro", 777);
    }
    // Opening a pipe for writing waits until someone reads it, so a check that simply opened the
    // file would hang here.
    ASSERT_EQ(::mkfifo((dir / "pipe.vsc").c_str(), 0600), 0);
    for (const auto& [file, says] : std::vector<std::pair<fs::path, std::string>>{{save, "is the game's save"},
                                                                                  {dir / "kept.log", "is the save's log"},
                                                                                  {dir / "pipe.vsc", "is not a regular file"},
                                                                                  {dir / "no/such/play.vsc", "its folder"}}) {
        SCOPED_TRACE(file.string());
        RunOptions o;
        o.scene = "menu";
        o.save = save.string();
        o.record = file.string();
        // Should a path be accepted by mistake, the run ends after one frame instead of playing
        // on.
        o.frames = 1;
        std::ostringstream out, err;
        EXPECT_EQ(runWindowed(o, out, err), 2) << out.str() << err.str();
        EXPECT_THAT(err.str(), HasSubstr("--record " + file.string() + ": " + says));
    }
    unsetenv("SDL_VIDEODRIVER");
    EXPECT_TRUE(fs::is_fifo(dir / "pipe.vsc"));
    // The refused runs left the save as it was, with the stored 777.
    auto s = open("kept.sqlite");
    EXPECT_EQ(s->store().getInt("Dinheiro"), 777);
}

// The empty braces zero the fields not set here, and SDL copies the event into its queue, so a
// local one will do.
void pushKey(SDL_Keycode key, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = key;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&e);
}

// The real window (SDL's offscreen driver): keys pressed through SDL's event queue, recorded,
// replayed headless, and every object of the town in the same place at the end.
TEST_F(PlayRecorderTest, WindowedPlayRecordedFromSdlEventsReplaysHeadlessToTheSamePlaces) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    RunOptions o;
    o.scene = "cidade";
    o.save = (dir / "windowed.sqlite").string();
    o.freshSave = true;
    o.record = (dir / "windowed.vsc").string();
    WindowedOptions w;
    w.lockstep = true;
    // Keys go down and up at fixed counts of drawn frames: `up` from 5 to 90 and `right` from 50
    // to 70, so the two overlap and the script must have a `right up` line. The quit at 120 is
    // what ends the run, as no frame limit is set.
    w.beforeEvents = [](GameSession& session, GameWindow&, uint64_t drawn) {
        if (drawn == 5) pushKey(SDLK_UP, true);
        if (drawn == 50) pushKey(SDLK_RIGHT, true);
        if (drawn == 70) pushKey(SDLK_RIGHT, false);
        if (drawn == 90) pushKey(SDLK_UP, false);
        if (drawn == 95) pushKey(SDLK_e, true);
        if (drawn == 96) pushKey(SDLK_e, false);
        if (drawn == 120) Application::of(session.engine()).quit();
    };
    std::vector<std::string> windowed, replayed;
    float windowedMoney = 0;
    // Places and money are copied while the session is still alive; it is gone once `runWindowed`
    // returns.
    o.atEnd = [&](GameSession& s, std::ostream&) {
        windowed = objectPlaces(s.engine());
        windowedMoney = DataGame::Result;
        return true;
    };
    std::ostringstream out, err;
    ASSERT_EQ(runWindowed(o, out, err, w), 0) << out.str() << err.str();
    unsetenv("SDL_VIDEODRIVER");
    // Without a window there is no recording to replay, although the run still returned 0, so the
    // test is skipped.
    if (out.str().find("cannot be opened") != std::string::npos) GTEST_SKIP() << "no OpenGL window here: " << out.str();
    std::ifstream in(o.record);
    std::stringstream script;
    script << in.rdbuf();
    EXPECT_THAT(script.str(), HasSubstr("load cidade\n"));
    EXPECT_THAT(script.str(), HasSubstr(" right up "));
    EXPECT_THAT(script.str(), HasSubstr("\nkey e\n"));

    resetAllClassState();
    RunOptions r;
    r.headless = true;
    r.script = o.record;
    r.save = (dir / "replayed.sqlite").string();
    r.freshSave = true;
    // A money the play cannot end with, so a replay whose `atEnd` was not called fails the
    // comparison.
    float replayedMoney = -1;
    r.atEnd = [&](GameSession& s, std::ostream&) {
        replayed = objectPlaces(s.engine());
        replayedMoney = DataGame::Result;
        return true;
    };
    ASSERT_EQ(runHeadless(r, out, err), 0) << out.str() << err.str();
    EXPECT_GT(windowedMoney, 0.0f);  // the bonus key paid
    EXPECT_EQ(replayedMoney, windowedMoney);
    // Two empty lists would compare as equal and prove nothing.
    ASSERT_FALSE(windowed.empty());
    EXPECT_EQ(replayed, windowed);
}

// Each word holds something the splitter could trip over: a space, quotes, a backslash, a leading
// `#`, or nothing at all. Unquoted, `a b` would read back as two words and the empty one would
// vanish, so the line must split into exactly `type` and the word.
TEST(PlayRecorderWords, ScriptWordsReadBackAsWritten) {
    for (const std::string w : {"UI/Pause", "a b", "say \"oi\"", "back\\slash", "#hash", ""}) {
        const auto words = splitScriptLine("type " + scriptWord(w));
        ASSERT_TRUE(words) << w;
        ASSERT_EQ(words->size(), 2u) << w;
        EXPECT_EQ((*words)[1], w);
    }
}

}  // namespace

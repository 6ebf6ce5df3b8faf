// The vilarejo executable end to end: checking scenes, a headless run's save, and the save tools.
#include "support/Process.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Starts the built executable as a separate process and judges it by its exit status and by what
// it writes to its output and error streams. The fixture gives each test an empty folder of its
// own for scenes, scripts and saves and removes it afterwards, so no run meets a save from another
// test. The tests cover refused and accepted scenes, the contents of a fresh save, recovery from
// an unreadable save, and scripts that fail or cannot be parsed.
class CliTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps parallel runs apart, and the test name keeps the tests of one run
        // apart.
        dir = fs::temp_directory_path() /
              ("vilarejo-cli-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // An interrupted earlier run may have left a folder of the same name.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path write(const std::string& name, const std::string& text) {
        const fs::path p = dir / name;
        // The temporary stream closes at the end of this statement, so the text is in the file
        // before a child process opens it.
        std::ofstream(p) << text;
        return p;
    }
    static ProcessResult vilarejo(std::vector<std::string> args) {
        args.insert(args.begin(), VILAREJO_EXE);
        return runProcess(args);
    }
    fs::path dir;
};

size_t countLines(const std::string& s) {
    size_t n = 0;
    // Counts line ends, so a last line without one is not counted.
    for (char c : s) n += c == '\n';
    return n;
}

TEST_F(CliTest, CheckRefusesEachKindOfSceneErrorWithOneClearLine) {
    // One scene holds all the faults, so the check has to go on after the first and report them
    // together.
    const auto bad = write("bad.json", R"({"objects": [
        {"id": "money", "name": "Money", "components": [
            {"kind": "Dinheiro", "MoneyUI": "nowhere", "cordodinheiro": "white"}]},
        {"id": "show", "name": "Show", "components": [{"kind": "SelectionCar",
            "BotaoProximo": "money", "BotaoAnterior": "money", "Veiculos": [], "BotoesComprar": [],
            "DinheiroInsuficiente": [], "DesejaComrpar": [], "painelbotoes": [], "ValorCarros": [],
            "BotaoComeçar": [], "QuantidadeVeiculos": 0, "ValorVeiculos": "money"}]}]})");
    const ProcessResult r = vilarejo({"check", bad.string()});
    EXPECT_NE(r.status, 0);
    const std::string expected[] = {
        "Money: Dinheiro.MoneyUI: refers to \"nowhere\", which is no object of this scene",
        "Money: Dinheiro.cordodinheiro: must be a colour",
        "Money: Dinheiro.cordinheironegativo: is required but missing",
        "Show: SelectionCar.ValorCarros: has 0 entries; at least 15 are needed",
        "Show: SelectionCar.ValorVeiculos: refers to Money, which has no TextLabel",
    };
    for (const auto& e : expected) EXPECT_NE(r.err.find(bad.string() + ": " + e), std::string::npos) << e << "\n" << r.err;
    // The searches above would also pass if the messages ran together on one line; the count rules
    // that out. It is a lower bound because the scene's other empty lists may be reported too.
    EXPECT_GE(countLines(r.err), std::size(expected));

    // The array is never closed, so this fails as JSON, before any object can be checked.
    const auto notJson = write("broken.json", "{\"objects\": [");
    const ProcessResult broken = vilarejo({"check", notJson.string()});
    EXPECT_NE(broken.status, 0);
    EXPECT_NE(broken.err.find("is not valid JSON"), std::string::npos) << broken.err;
}

TEST_F(CliTest, CheckRefusesASceneWhoseMeshOrTextureDoesNotLoadNamingEach) {
    // The Box has no fault. The two faults are a mesh on a nested object, to be named by its path
    // Car/Body, and the texture of the skin material.
    const auto scene = write("looks.json", R"({"materials": {"skin": {"shader": "Standard", "mainTexture": "no-such-skin"},
                                                            "plain": {"shader": "Standard"}},
        "objects": [
        {"id": "a", "name": "Box", "components": [{"kind": "MeshRenderer", "mesh": "cube", "materials": ["plain"]}]},
        {"id": "b", "name": "Car", "children": [
            {"id": "c", "name": "Body", "components": [{"kind": "MeshRenderer", "mesh": "no-such-car", "materials": ["skin"]}]}]}]})");
    const ProcessResult r = vilarejo({"check", scene.string()});
    EXPECT_NE(r.status, 0);
    // Pins the place of the fault; the missing name is searched for separately, which leaves the
    // wording of the reason free.
    EXPECT_NE(r.err.find(scene.string() + ": Car/Body: MeshRenderer.mesh: "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("no-such-car"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(scene.string() + ": materials.skin.mainTexture: "), std::string::npos) << r.err;
    EXPECT_EQ(r.out.find(": ok"), std::string::npos) << r.out;

    // The same scene with the shapes and textures that exist passes.
    const auto good = write("good.json", R"({"materials": {"grass": {"shader": "Standard", "mainTexture": "grass"}},
        "objects": [{"id": "a", "name": "Car", "components": [{"kind": "MeshRenderer", "mesh": "car-0", "materials": ["grass"]}]}]})");
    const ProcessResult ok = vilarejo({"check", good.string()});
    EXPECT_EQ(ok.status, 0) << ok.err;
}

TEST_F(CliTest, CheckPassesTheCommittedScenes) {
    // Read from the source tree, so a scene file added there is covered without editing this test.
    for (const auto& entry : fs::directory_iterator(fs::path(VILAREJO_SOURCE_DIR) / "scenes")) {
        if (entry.path().extension() != ".json") continue;
        const ProcessResult r = vilarejo({"check", entry.path().string()});
        EXPECT_EQ(r.status, 0) << entry.path() << "\n" << r.err;
        EXPECT_EQ(r.err, "") << "no warnings either";
    }
}

TEST_F(CliTest, TwoShowroomFramesOnAnEmptySaveLeaveExactlyTheThirtyStateKeys) {
    const fs::path save = dir / "progress.sqlite";
    const ProcessResult run = vilarejo({"run", "--headless", "--scene", "showroom", "--frames", "2", "--save", save.string()});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("frames run: 2"), std::string::npos) << run.out;
    const ProcessResult dump = vilarejo({"store", "dump", "--save", save.string()});
    ASSERT_EQ(dump.status, 0) << dump.err;
    std::istringstream lines(dump.out);
    std::string key, type, value;
    size_t count = 0;
    // Splits each line at blanks into key, type and value, which counts on none of the three
    // containing a blank.
    while (lines >> key >> type >> value) {
        ++count;
        // These four keys hold whole numbers; any other key must be a float, Carro1 included.
        const bool intKey = key == "WheelTransform" || key == "texturesom" || key == "somComprado" || key == "SomObject";
        EXPECT_EQ(type, intKey ? "int" : "float") << key;
        EXPECT_EQ(value, key == "Carro1" ? "1" : "0") << key;
    }
    // The loop checks the keys it finds; the count catches a key too many or too few.
    EXPECT_EQ(count, 30u) << dump.out;
}

TEST_F(CliTest, ACorruptSaveIsKeptAsideWithAMessageAndTheGameRuns) {
    const fs::path save = write("progress.sqlite", "this is not a save file");
    const ProcessResult run = vilarejo({"run", "--headless", "--scene", "showroom", "--frames", "2", "--save", save.string()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("could not be read"), std::string::npos) << run.err;
    size_t keptAside = 0;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().find("corrupt") != std::string::npos) {
            ++keptAside;
            std::ifstream in(e.path());
            std::string text((std::istreambuf_iterator<char>(in)), {});
            // The file set aside must still hold the original text, so nothing of the unreadable
            // save is lost.
            EXPECT_EQ(text, "this is not a save file");
        }
    EXPECT_EQ(keptAside, 1u);
    // A new save has taken the old one's place, with the same starting value of 1 as in the
    // empty-save test.
    EXPECT_EQ(vilarejo({"store", "get", "Carro1", "--save", save.string()}).out, "1\n");
}

TEST_F(CliTest, AFailedExpectationNamesItsLineAndFailsTheRun) {
    const auto script = write("s.vsc", "load showroom\nframes 1\nexpect money 5\nexpect text UI/Showroom/Price \"7\"\n");
    const ProcessResult r = vilarejo({"run", "--headless", "--script", script.string(), "--save", (dir / "p.sqlite").string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(script.string() + ":3: expect: money is 0, expected 5"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(script.string() + ":4: expect: text of UI/Showroom/Price is \"Já é seu\", expected \"7\""), std::string::npos)
        << r.err;
    EXPECT_NE(r.out.find("script failures: 2"), std::string::npos) << r.out;

    // A script that cannot be parsed gives status 2, distinct from the 1 for failed expectations,
    // and both bad lines are named in one run.
    const auto bad = write("bad.vsc", "load showroom\nfly away\nclick \"unclosed\n");
    const ProcessResult refused = vilarejo({"run", "--headless", "--script", bad.string(), "--save", (dir / "p.sqlite").string()});
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find(bad.string() + ":2: unknown command \"fly\""), std::string::npos) << refused.err;
    EXPECT_NE(refused.err.find(bad.string() + ":3: a quoted text is not closed"), std::string::npos) << refused.err;
}

}  // namespace

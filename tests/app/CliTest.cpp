// The vilarejo executable end to end: checking scenes, a headless run's save, and the save tools.
#include "support/Process.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

class CliTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("vilarejo-cli-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path write(const std::string& name, const std::string& text) {
        const fs::path p = dir / name;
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
    for (char c : s) n += c == '\n';
    return n;
}

TEST_F(CliTest, CheckRefusesEachKindOfSceneErrorWithOneClearLine) {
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
    EXPECT_GE(countLines(r.err), std::size(expected));

    const auto notJson = write("broken.json", "{\"objects\": [");
    const ProcessResult broken = vilarejo({"check", notJson.string()});
    EXPECT_NE(broken.status, 0);
    EXPECT_NE(broken.err.find("is not valid JSON"), std::string::npos) << broken.err;
}

TEST_F(CliTest, CheckPassesTheCommittedScenes) {
    for (const auto& entry : fs::directory_iterator(fs::path(VILAREJO_SOURCE_DIR) / "scenes")) {
        if (entry.path().extension() != ".json") continue;
        const ProcessResult r = vilarejo({"check", entry.path().string()});
        EXPECT_EQ(r.status, 0) << entry.path() << "\n" << r.err;
        EXPECT_EQ(r.err, "") << "no warnings either";
    }
}

}  // namespace

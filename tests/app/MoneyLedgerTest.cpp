// The money ledger on real scenes: which source each change of the money goes to, and which
// changes complete a job round.
#include "app/MoneyLedger.h"

#include "platform/ui/Button.h"
#include "state/DataGame.h"
#include "state/Dinheiro.h"
#include "support/EngineFixture.h"

namespace {

class MoneyLedgerTest : public EngineFixture {
protected:
    void watch() { engine->setCodeObserver(&ledger); }
    void TearDown() override { engine->setCodeObserver(nullptr); }
    void click(const std::string& path) { ASSERT_TRUE(component<Button>(path).click()) << path; }
    const MoneyLedger::Source* source(const std::string& name) {
        ledger.settle();
        for (const MoneyLedger::Source& s : ledger.sources())
            if (s.name == name) return &s;
        return nullptr;
    }
    std::vector<std::string> names() {
        ledger.settle();
        std::vector<std::string> out;
        for (const MoneyLedger::Source& s : ledger.sources()) out.push_back(s.name);
        return out;
    }
    MoneyLedger ledger{DataGame::Result};
};

TEST_F(MoneyLedgerTest, EachChangeGoesToTheCodeThatMadeItInTheOrderSourcesFirstAppear) {
    loadSceneFile("showroom");
    frames(1);
    watch();
    EXPECT_FALSE(ledger.moneyChanged());
    for (int i = 0; i < 2; ++i) {
        engine->input().pressKey("e");
        frames(1);
    }
    click("UI/Showroom/Next");
    frames(1);
    click("UI/Showroom/Panels/Panel2/Buy");
    click("UI/Showroom/Confirms/Confirm2/Buy");
    // The money display's operations are the adverts' fixed rewards; its frame hook the keys.
    engine->callOperation(component<Dinheiro>("UI/Money"), "ANUNCIO300");
    engine->guarded(nullptr, "reward callback", [] { DataGame::Result += 300; });
    DataGame::Result += 7;

    ASSERT_EQ(names(), (std::vector<std::string>{"cheat keys", "showroom", "adverts", "other"}));
    EXPECT_EQ(source("cheat keys")->earned, 20000);
    EXPECT_EQ(source("showroom")->spent, 20000);
    EXPECT_EQ(source("showroom")->earned, 0);
    EXPECT_EQ(source("adverts")->earned, 600);
    EXPECT_EQ(source("other")->earned, 7);
    EXPECT_EQ(ledger.jobsDone(), 0);
    EXPECT_EQ(DataGame::Result, 607);
}

// Each cylinder pays as it goes, and showing and hiding objects on the way runs other
// components' hooks in the middle of the payment: the load is still one round, counted when
// its last cylinder is paid.
TEST_F(MoneyLedgerTest, AGasLoadIsOneRoundCompletedByItsLastCylinder) {
    loadSceneFile("jobs");
    frames(1);
    watch();
    click("UI/PickCar/Car2");
    object("Player").setPosition({600, 0, -10});
    object("UI/GasDepot").setActive(true);
    click("UI/GasDepot/Work");
    object("UI/GasDepot").setActive(false);
    object("UI/GasDelivery").setActive(true);
    for (int i = 0; i < 5; ++i) click("UI/GasDelivery/Deliver");
    ASSERT_NE(source("gas deliveries"), nullptr);
    EXPECT_EQ(source("gas deliveries")->earned, 450);
    EXPECT_EQ(ledger.jobsDone(), 0);
    click("UI/GasDelivery/Deliver");
    EXPECT_EQ(source("gas deliveries")->earned, 540);
    EXPECT_EQ(source("gas deliveries")->rounds, 1);
    EXPECT_EQ(ledger.jobsDone(), 1);
    EXPECT_EQ(names(), std::vector<std::string>{"gas deliveries"}) << "the hooks run on the way are not sources";
}

// A tow is a round when it charges; the stored money a scene starts with is no one's earning.
TEST_F(MoneyLedgerTest, ATowChargesTheTowServiceAndTheSavedMoneyComesFromTheSave) {
    store->setFloat("Dinheiro", 1000);
    watch();
    loadSceneFile("jobs");
    frames(1);
    object("UI/Tow").setActive(true);
    click("UI/Tow/Start");
    click("UI/Tow/Job");
    ASSERT_EQ(names(), (std::vector<std::string>{"from the save", "tow service"}));
    EXPECT_EQ(source("from the save")->earned, 1000);
    EXPECT_EQ(source("tow service")->spent, 1250.5);
    EXPECT_EQ(source("tow service")->rounds, 2);
    EXPECT_EQ(ledger.jobsDone(), 2);
}

TEST(MoneyLedgerSourceTest, KindsAndWhatTheyRunNameTheSource) {
    const struct {
        const char* kind;
        const char* what;
        const char* source;
    } cases[] = {
        {"Trabalho", "Finish", "freight"},
        {"Trabalhomoto", "click listener", "motorbike deliveries"},
        {"UBRETAXI", "ganharecompensa", "ride-hailing"},
        {"trabalhogas", "proximaentrega", "gas deliveries"},
        {"guincho2", "timed sequence", "tow service"},
        {"guinchomoto", "irposto", "tow service"},
        {"selecionarrodas", "click listener", "wheel shop"},
        {"oficinasom", "click listener", "sound-system shop"},
        {"datalojaderoupas", "sair", "clothing store"},
        {"ControlAd", "PremioCaller", "adverts"},
        {"Dinheiro", "VIAGEM400", "adverts"},
        {"Dinheiro", "frame hook", "cheat keys"},
        {"codigodinheiro", "click listener", "money codes"},
        {"", "reward callback", "adverts"},
        {"", "advertising callback", "other"},
        {"SomeNewShop", "Buy", "SomeNewShop"},
    };
    for (const auto& c : cases) EXPECT_EQ(MoneyLedger::sourceOf(c.kind, c.what), c.source) << c.kind << " " << c.what;
}

}  // namespace

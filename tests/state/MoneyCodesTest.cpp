// The two money-code components: exact matching, repeat use, closing the panel, clearing the field.
#include "platform/services/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "state/DataGame.h"
#include "state/codigodinheiro.h"
#include "state/dinheirocodigo.h"
#include "support/EngineFixture.h"

namespace {

// `codigo` means different things in the two components: the code itself in codigodinheiro, the
// input field in dinheirocodigo. The second one's code, `cdg`, is not set here and so comes from
// the settings. The panel's `canvas` is the object that holds the component, so closing it
// switches the component's own object off.
const char* const CodesScene = R"({"objects": [
  {"id": "panel", "name": "Panel", "components": [
    {"kind": "codigodinheiro", "codigo": "BONUS", "texto": "panel-input", "canvas": "panel"}],
   "children": [{"id": "panel-input", "name": "Input", "components": [{"kind": "InputField"}]}]},
  {"id": "field", "name": "Field", "components": [
    {"kind": "dinheirocodigo", "codigo": "field-input", "gerar": "field-go"}],
   "children": [{"id": "field-input", "name": "Input", "components": [{"kind": "InputField"}]},
                {"id": "field-go", "name": "Go", "components": [{"kind": "Button"}]}]}]})";

class MoneyCodesTest : public EngineFixture {
protected:
    void SetUp() override {
        loadScene("codes", CodesScene);
        frames(1);  // dinheirocodigo binds its button at start
    }
    // Goes through the button's click, so it also covers the binding made at start; the panel test
    // calls its operation directly.
    void submitField(const std::string& text) {
        component<InputField>("Field/Input").text = text;
        component<Button>("Field/Go").click();
    }
};

TEST_F(MoneyCodesTest, TheFieldAcceptsOnlyTheExactConfiguredCodeAndAlwaysClears) {
    // Taken from the settings so that the test keeps working when the configured code changes.
    const std::string code = Settings::global().getString("moneyCode");
    ASSERT_EQ(component<dinheirocodigo>("Field").cdg, code);
    // Each number is the running total after the attempt, not the amount paid, so the order of the
    // rows matters. Two accepted codes bring 100000 each, and every refused one leaves the total
    // at 200000.
    const std::pair<std::string, float> attempts[] = {
        {code, 100000},           {code, 200000},  // a code works any number of times
        {"TQZ250HMOLIX", 200000}, {code + " ", 200000}, {"", 200000},
    };
    for (const auto& [typed, money] : attempts) {
        submitField(typed);
        EXPECT_EQ(DataGame::Result, money) << '"' << typed << '"';
        EXPECT_EQ(component<InputField>("Field/Input").text, "");
    }
}

TEST_F(MoneyCodesTest, TheFieldsCodeComesFromTheSettings) {
    // The setting is read when a component is created, so it must change before the one below is
    // constructed. The fixture resets the settings for each test, so the change does not last.
    Settings::global().set("moneyCode", "another");
    EXPECT_EQ(dinheirocodigo().cdg, "another");
}

TEST_F(MoneyCodesTest, ThePanelPaysForItsCodeAndClosesAfterEveryAttempt) {
    auto& panel = component<codigodinheiro>("Panel");
    // The lower-case attempt pays nothing and leaves the money at 0, so the 900000 after the
    // second attempt is that attempt's alone.
    for (const auto& [typed, money] : {std::pair<const char*, float>{"bonus", 0}, {"BONUS", 900000}}) {
        // The attempt before closed the panel, so it has to be opened again.
        object("Panel").setActive(true);
        component<InputField>("Panel/Input").text = typed;
        panel.gerarcodigo();
        EXPECT_EQ(DataGame::Result, money) << typed;
        EXPECT_FALSE(object("Panel").activeSelf());
    }
}

TEST_F(MoneyCodesTest, AnEmptyCodeIsRefusedAtLoadByBothComponents) {
    struct Case {
        const char* component;
        const char* problem;
    };
    const Case cases[] = {
        {R"({"kind": "codigodinheiro", "codigo": "", "texto": "i", "canvas": "p"})", "P: codigodinheiro.codigo: must not be empty"},
        {R"({"kind": "dinheirocodigo", "cdg": "", "codigo": "i", "gerar": "b"})", "P: dinheirocodigo.cdg: must not be empty"},
    };
    for (const Case& c : cases) {
        // The input field and the button are in the scene for both cases, so every reference
        // resolves and the empty code is the only error, as the count of one requires.
        const auto errors = sceneErrors(std::string(R"({"objects": [{"id": "p", "name": "P", "components": [)") + c.component + R"(]},
            {"id": "i", "name": "I", "components": [{"kind": "InputField"}]},
            {"id": "b", "name": "B", "components": [{"kind": "Button"}]}]})");
        ASSERT_EQ(errors.size(), 1u) << c.component;
        EXPECT_NE(errors[0].find(c.problem), std::string::npos) << errors[0];
    }
}

TEST_F(MoneyCodesTest, AnEmptyMoneyCodeSettingIsRefusedAndTheDefaultStays) {
    const std::string code = Settings::global().getString("moneyCode");
    std::vector<std::string> problems;
    // The file name is passed in only to label the problem, and the text is given directly. A
    // refused value returns false, adds one problem and leaves the earlier setting in place.
    EXPECT_FALSE(Settings::global().loadText(R"({"moneyCode": ""})", "settings.json", problems));
    EXPECT_EQ(Settings::global().getString("moneyCode"), code);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("settings.json: moneyCode: must not be empty"), std::string::npos) << problems[0];
}

}  // namespace

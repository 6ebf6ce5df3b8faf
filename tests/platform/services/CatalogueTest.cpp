// The catalogue of shown texts: its .po reading, the lookups by whole text, number pattern, line
// and list part, the language from the environment and the settings, and every text the three
// default scenes and the interface's own pieces show having its English entry.
#include "platform/input/Bindings.h"
#include "platform/input/Gamepads.h"
#include "platform/input/KeyNames.h"
#include "platform/services/Settings.h"
#include "platform/services/Catalogue.h"
#include "platform/services/UiFont.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

namespace fs = std::filesystem;
using ::testing::HasSubstr;

namespace {

// Covers text lookup, parse errors, choice of language and coverage of the real en.po. The lookup
// cases share a small inline .po, loaded afresh for each test, and ask through two calls: shown(),
// which falls back to the Portuguese text, and english(), which gives nothing when any part is
// unknown. The language cases work on the process environment and the global Settings, so their
// fixture puts both back. The coverage case gathers texts into a map from text to the place that
// shows it, then asks english() for each one.
class CatalogueLookup : public ::testing::Test {
protected:
    CatalogueLookup() {
        std::string error;
        // The raw string needs its own delimiter, po, because "Comprar ({})" holds the two
        // characters )" that would end a plain one.
        const std::string po = R"po(# a comment
msgid ""
msgstr "Language: en\n"

msgid "Jogar"
msgstr "Play"

msgid "Comprar ({})"
msgstr "Buy ({})"

msgid "{} km"
msgstr "{} km"

msgid "Você chegou"
msgstr "You have arrived"

msgid "Espaço"
msgstr "Space"

msgid "Linha "
"longa"
msgstr "Long \"line\""

msgid "Sem tradução"
msgstr ""

msgid "{} anda, {} vira"
msgstr "{} walks, {} turns"
)po";
        // EXPECT and not ASSERT: a constructor cannot hold the return that ASSERT makes on
        // failure.
        EXPECT_TRUE(c.loadText(po, "test.po", error)) << error;
        c.setLanguage(Catalogue::Language::English);
    }
    Catalogue c;
};

TEST_F(CatalogueLookup, FindsWholeTextsNumberPatternsLinesListPartsAndNamesAfterAHeading) {
    // "Linha longa" is found only if the two quoted pieces of its msgid are joined. The "{} km"
    // entry is the same in both languages, so 1,2 turning into 1.2 comes from the number handling
    // alone.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Jogar", "Play"},
        {"Linha longa", "Long \"line\""},
        {"Comprar (500)", "Buy (500)"},
        {"Comprar (1.500)", "Buy (1,500)"},  // the separators as English writes them
        {"1,2 km", "1.2 km"},
        {"Jogar\nComprar (5)", "Play\nBuy (5)"},
        {"Espaço / W", "Space / W"},
        {"Você chegou: Obra da Praça", "You have arrived: Obra da Praça"},
        {"Espaço / W anda, ← / A vira", "Space / W walks, ← / A turns"},  // "{}" as any text the catalogue knows
        {"Espaço anda, 1,5 vira", "Space walks, 1.5 turns"},
        {"-50", "-50"},  // no words: itself
        {"GPS", "GPS"},
        {"Sem tradução", "Sem tradução"},  // an empty msgstr is no entry: Portuguese shows
        {"Jogar\nSem tradução", "Jogar\nSem tradução"},
    };
    for (const auto& [pt, en] : cases) EXPECT_EQ(c.shown(pt), en) << pt;
    // Where shown() hands back the Portuguese, english() is empty. One unknown line, heading or
    // "{}" part is enough to fail the whole text, so a half-translated "Play\nSem tradução" never
    // appears.
    EXPECT_FALSE(c.english("Sem tradução"));
    EXPECT_FALSE(c.english("Jogar\nSem tradução"));
    EXPECT_FALSE(c.english("Sem tradução: Jogar"));
    EXPECT_FALSE(c.english("Sem tradução anda, W vira"));  // a "{}" is a text it knows, or none
    // The language can change on a loaded catalogue; in Portuguese the number keeps its own
    // separators.
    c.setLanguage(Catalogue::Language::Portuguese);
    EXPECT_EQ(c.shown("Comprar (1.500)"), "Comprar (1.500)");
}

TEST_F(CatalogueLookup, ThePseudoLocaleMakesEveryLineFortyPercentLongerAndLeavesNumbersAlone) {
    c.setLanguage(Catalogue::Language::Pseudo);
    // Forty percent of 5 letters is 2, taken from the start of the word: "Jogar" + "Jo".
    EXPECT_EQ(c.shown("Jogar"), "JogarJo");
    // Counted in characters, not bytes, as ç takes two bytes in UTF-8. 7 letters need 2.8 more,
    // which becomes 3, so 10.
    EXPECT_EQ(decodeUtf8(c.shown("Começar")).size(), 10u);
    // Each line is lengthened from its own start, 4 letters giving 2 more.
    EXPECT_EQ(c.shown("Ação\nSair"), "AçãoAç\nSairSa");
    EXPECT_EQ(c.shown("1.500"), "1.500");
    EXPECT_EQ(c.shown(""), "");
}

TEST(CatalogueFile, AMalformedLineIsReportedWithItsFileAndLine) {
    Catalogue c;
    std::string error;
    EXPECT_FALSE(c.loadText("msgid \"a\"\nmsgstr \"b\"\nmsgid \"c\nmsgstr \"d\"\n", "en.po", error));
    EXPECT_EQ(error, "en.po:3: a string is not quoted right: \"c");
    EXPECT_FALSE(c.loadText("msgstr \"b\"\n", "en.po", error));
    EXPECT_THAT(error, HasSubstr("en.po:1: a msgstr without its msgid"));
    EXPECT_FALSE(c.loadText("msgid \"a\"\nnonsense\n", "en.po", error));
    EXPECT_THAT(error, HasSubstr("en.po:2: not a .po line"));
    EXPECT_FALSE(c.load("/no/such/en.po", error));
    EXPECT_THAT(error, HasSubstr("cannot be read"));
    // The entries read before the bad line stay.
    c.setLanguage(Catalogue::Language::English);
    // Three more failed loads went through the same catalogue since "a" was read, and none of them
    // cleared it.
    EXPECT_EQ(c.shown("a"), "b");
}

class CatalogueLanguage : public ::testing::Test {
protected:
    CatalogueLanguage() {
        // Values are copied into strings before unsetenv, which may make the pointer from getenv
        // invalid. Only variables that were set are saved.
        for (const char* v : Vars)
            if (const char* s = std::getenv(v)) saved_.emplace_back(v, s);
        for (const char* v : Vars) unsetenv(v);
        Settings::global().reset();
    }
    ~CatalogueLanguage() override {
        // Clears first, so a variable that was not set before the test does not stay behind with
        // the test's value.
        for (const char* v : Vars) unsetenv(v);
        for (const auto& [k, v] : saved_) setenv(k.c_str(), v.c_str(), 1);
        Settings::global().reset();
    }
    static constexpr const char* Vars[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    std::vector<std::pair<std::string, std::string>> saved_;
};

TEST_F(CatalogueLanguage, FollowsTheSystemUnlessThePlayerChose) {
    using L = Catalogue::Language;
    // From here each setenv leaves the earlier ones in place, so every step also shows which
    // variable wins over which.
    EXPECT_EQ(Catalogue::fromEnvironment(), L::Portuguese);
    setenv("LANG", "C.UTF-8", 1);
    EXPECT_EQ(Catalogue::fromEnvironment(), L::Portuguese);
    setenv("LANG", "en_GB.UTF-8", 1);
    EXPECT_EQ(Catalogue::fromEnvironment(), L::English);
    setenv("LC_MESSAGES", "pt_BR.UTF-8", 1);  // before LANG
    EXPECT_EQ(Catalogue::fromEnvironment(), L::Portuguese);
    // "de" is passed over and "en_US" is taken before "pt", even though LC_MESSAGES still says
    // pt_BR.
    setenv("LANGUAGE", "de:en_US:pt", 1);  // the first of the list the game knows
    EXPECT_EQ(Catalogue::fromEnvironment(), L::English);
    setenv("LANGUAGE", "xx-pseudo", 1);
    EXPECT_EQ(Catalogue::fromEnvironment(), L::Pseudo);
    // LANGUAGE still asks for the pseudo-locale, so Portuguese here can only come from the
    // setting.
    Settings::global().set(setting::Language, "pt");
    EXPECT_EQ(Catalogue::chosen(), L::Portuguese);
    Settings::global().set(setting::Language, "klingon");  // not one it knows: the system's
    EXPECT_EQ(Catalogue::chosen(), L::Pseudo);
}

// ---- every shown text has its English ---------------------------------------------------------

Catalogue english() {
    Catalogue c;
    std::string error;
    EXPECT_TRUE(c.load(fs::path(VILAREJO_SOURCE_DIR) / "assets/lang/en.po", error)) << error;
    return c;
}

// Walks the object tree depth first. emplace keeps the first place a text was seen, so a repeated
// text is reported once.
void textsOf(const nlohmann::json& objects, const std::string& scene, std::map<std::string, std::string>& out) {
    // Component kinds without a row are skipped, so a new kind that shows text needs one here to
    // be covered.
    static const std::map<std::string, std::vector<std::string>> Fields = {
        {"Button", {"label"}}, {"TextLabel", {"text"}}, {"InputField", {"placeholder"}}, {"RectLayout", {"title"}}, {"Text3D", {"text"}}};
    for (const auto& o : objects) {
        for (const auto& c : o.value("components", nlohmann::json::array())) {
            const auto f = Fields.find(c.value("kind", ""));
            if (f == Fields.end()) continue;
            // contains() has to come first: reading a missing key from a const JSON object is
            // undefined, and get<std::string>() throws on another type.
            for (const std::string& field : f->second)
                if (c.contains(field) && c[field].is_string() && !c[field].get<std::string>().empty())
                    out.emplace(c[field].get<std::string>(), scene + ": " + o.value("name", "?"));
        }
        textsOf(o.value("children", nlohmann::json::array()), scene, out);
    }
}

// The layout test (UiLayoutTest.cpp) checks the same of every text shown in the states the
// scenario scripts reach; this one covers what the scene files hold, shown yet or not, and the
// interface's own texts.
TEST(CatalogueCoverage, EveryTextOfTheDefaultScenesAndTheInterfacesOwnHasAnEnglishEntry) {
    const Catalogue c = english();
    std::map<std::string, std::string> texts;
    for (const char* scene : {"menu", "showroom", "cidade"}) {
        std::ifstream in(fs::path(VILAREJO_SOURCE_DIR) / "scenes" / (std::string(scene) + ".json"));
        ASSERT_TRUE(in) << scene;
        textsOf(nlohmann::json::parse(in)["objects"], scene, texts);
    }
    for (const InputAction& a : Bindings::actions()) {
        texts.emplace(a.label, "the controls list");
        texts.emplace(input::keyLabels(a.defaultKeys), "the controls list");
        texts.emplace(input::padLabels(a.defaultPad), "the controls list");
    }
    // Copies of literals, so a text changed in the interface has to be changed here too.
    for (const char* t : {"Controles", "Padrões", "Voltar", "Controles: pressione uma tecla (Esc cancela)",
                          "Controles: pressione um botão do controle (B cancela)", "O progresso não está sendo salvo", "Freio", "Acelerar",
                          "Muito baixo", "Baixo", "Médio", "Alto", "Muito alto", "Ultra", "Português", "English", "Você chegou ao destino"})
        texts.emplace(t, "the interface");
    texts.emplace(gamepads::connectedText({}), "the controls list");
    // ADD_FAILURE lets the loop go on, so one run lists every text that lacks an entry.
    for (const auto& [text, where] : texts)
        if (!c.english(text)) ADD_FAILURE() << "\"" << text << "\" (" << where << ") has no English entry in assets/lang/en.po";
}

}  // namespace

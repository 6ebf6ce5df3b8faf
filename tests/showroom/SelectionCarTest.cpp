// The showroom on the committed showroom scene: paging, the buttons by index, the question before
// a purchase, buying and picking.
#include "showroom/SelectionCar.h"

#include "platform/ui/Button.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiLayout.h"
#include "state/DataGame.h"
#include "support/EngineFixture.h"

#include <utility>

namespace {

class SelectionCarTest : public EngineFixture {
protected:
    void SetUp() override {
        loadSceneFile("showroom");
        frames(1);
    }
    SelectionCar& showroom() { return component<SelectionCar>("UI/Showroom"); }
    bool active(const std::string& path) { return object(path).activeInHierarchy(); }
    std::string panel(int car) { return "UI/Showroom/Panels/Panel" + std::to_string(car); }
    std::string question(int car) { return "UI/Showroom/Confirms/Confirm" + std::to_string(car); }
    std::string price() { return component<TextLabel>("UI/Showroom/Price").text; }
    void click(const std::string& path) { ASSERT_TRUE(component<Button>(path).click()) << path; }
};

TEST_F(SelectionCarTest, FirstRunOwnsCarOneAndShowsItsStartButton) {
    EXPECT_TRUE(active(panel(1) + "/Start"));
    EXPECT_FALSE(active(panel(1) + "/Buy"));
    EXPECT_FALSE(active("UI/Showroom/Previous"));
    EXPECT_TRUE(active("UI/Showroom/Next"));
    EXPECT_TRUE(active("Cars/Car1"));
    EXPECT_FALSE(active("Cars/Car2"));
    for (int n = 1; n <= 15; ++n) EXPECT_EQ(store->getFloat(DataGame::carKey(n)), n == 1 ? 1.0f : 0.0f);
}

TEST_F(SelectionCarTest, PagingShowsOneCarPanelAndPriceAtATime) {
    const auto& prices = showroom().ValorCarros;
    for (int s = 0; s <= 14; ++s) {
        SCOPED_TRACE("index " + std::to_string(s));
        EXPECT_EQ(DataGame::SelectionIndexCar, s);
        // Car 1 is owned on a first run, so it says so instead of showing its price.
        EXPECT_EQ(price(), s == 0 ? "Já é seu" : std::to_string(int(prices[size_t(s)])));
        EXPECT_EQ(active("UI/Showroom/Previous"), s != 0);
        EXPECT_EQ(active("UI/Showroom/Next"), s != 14) << "the next button hides at the last index";
        for (int n = 1; n <= 15; ++n) {
            EXPECT_EQ(active(panel(n)), n == s + 1) << "panel " << n;
            EXPECT_EQ(active("Cars/Car" + std::to_string(n)), n == s + 1) << "car " << n;
        }
        if (s >= 1) {
            EXPECT_TRUE(active(panel(s + 1) + "/Buy"));
            EXPECT_FALSE(active(panel(s + 1) + "/Start"));
        }
        if (s < 14) {
            showroom().Proximo();
            EXPECT_FALSE(object(panel(s + 1)).activeSelf()) << "paging leaves the old panel at once";
            frames(1);
        }
    }
    for (int s = 14; s > 0; --s) {
        showroom().Anterior();
        EXPECT_FALSE(object(panel(s + 1)).activeSelf());
        frames(1);
    }
    EXPECT_EQ(DataGame::SelectionIndexCar, 0);
}

TEST_F(SelectionCarTest, MoneyEqualToThePriceBuysAndOneLessShowsThePanel) {
    // ComprarVeiculo takes the car's number from 1, so car 2 is paid at ValorCarros[1] and
    // recorded in CarroFloat[1] and Carro[1].
    const float price = showroom().ValorCarros[1];
    // With a price of 0 the money would be 0 before and after the purchase, and the second half
    // would prove nothing.
    ASSERT_GT(price, 0);
    DataGame::Result = price - 1;
    showroom().ComprarVeiculo(2);
    EXPECT_EQ(DataGame::Result, price - 1);
    EXPECT_EQ(DataGame::CarroFloat[1], 0);
    // Panel2 is not on show at index 0, so the object's own switch is read here and below.
    EXPECT_TRUE(object(panel(2) + "/NoMoney").activeSelf());

    DataGame::Result = price;
    showroom().ComprarVeiculo(2);
    EXPECT_EQ(DataGame::Result, 0);
    EXPECT_EQ(store->getFloat("Carro2"), 0) << "the purchase is stored by the next frame";
    frames(1);
    EXPECT_EQ(store->getFloat("Carro2"), 1);
    EXPECT_TRUE(DataGame::Carro[1]);
    EXPECT_TRUE(object(panel(2) + "/Start").activeSelf());
    EXPECT_FALSE(object(panel(2) + "/Buy").activeSelf());
}

// A bought car that could not be started would be money for nothing: every car on sale, the
// last five as much as the first ten, swaps its buy button for its start button once bought.
TEST_F(SelectionCarTest, EveryCarOnSaleShowsItsStartButtonOnceBought) {
    DataGame::Result = 1e7f;
    for (int n : {2, 10, 11, 12, 13, 14, 15}) {
        SCOPED_TRACE("car " + std::to_string(n));
        showroom().ComprarVeiculo(n);
        DataGame::SelectionIndexCar = n - 1;
        frames(1);
        EXPECT_EQ(store->getFloat(DataGame::carKey(n)), 1);
        EXPECT_TRUE(active(panel(n) + "/Start"));
        EXPECT_FALSE(object(panel(n) + "/Buy").activeSelf());
        EXPECT_EQ(price(), "Já é seu");
    }
}

// The buy button only asks; the question's confirm button buys (money equal to the price is
// enough) and cancel keeps the money. With too little money there is nothing to ask: the
// not-enough-money panel shows at once.
TEST_F(SelectionCarTest, TheBuyButtonAsksBeforeItSpendsAndOnlyWhenTheMoneyCovers) {
    click("UI/Showroom/Next");
    frames(1);
    const float price2 = showroom().ValorCarros[1];
    DataGame::Result = price2 - 1;
    click(panel(2) + "/Buy");
    EXPECT_TRUE(active(panel(2) + "/NoMoney"));
    EXPECT_FALSE(active(question(2)));
    EXPECT_EQ(DataGame::Result, price2 - 1);

    DataGame::Result = price2;
    click(panel(2) + "/Buy");
    EXPECT_TRUE(active(question(2)));
    EXPECT_EQ(component<TextLabel>(question(2) + "/Question").text, "Comprar Seriema por 20000?");
    EXPECT_EQ(DataGame::Result, price2) << "asking charges nothing";
    click(question(2) + "/Cancel");
    EXPECT_FALSE(active(question(2)));
    frames(2);
    EXPECT_EQ(DataGame::Result, price2);
    EXPECT_EQ(store->getFloat("Carro2"), 0);

    click(panel(2) + "/Buy");
    click(question(2) + "/Buy");
    EXPECT_FALSE(active(question(2))) << "the question closes with the purchase";
    EXPECT_EQ(DataGame::Result, 0);
    frames(1);
    EXPECT_EQ(store->getFloat("Carro2"), 1);
    EXPECT_TRUE(active(panel(2) + "/Start"));
    EXPECT_FALSE(active(panel(2) + "/Buy"));
}

// The start button of an owned car and the buy button of a car on sale are never in the same
// place, so a click meant for one never lands on the other; nor is the question's confirm
// button where either of them is.
TEST_F(SelectionCarTest, BuyStartAndConfirmButtonsAreApartOnScreen) {
    for (const auto& [w, h] : {std::pair{1280, 720}, std::pair{854, 480}}) {
        const auto items = UiLayout::compute(*engine, UiLayout::screen(w, h), true);
        const auto rect = [&](const std::string& path) {
            for (const UiItem& item : items)
                if (item.object == &object(path)) return item.rect;
            ADD_FAILURE() << path << " is not laid out";
            return UiRect{};
        };
        for (int n = 1; n <= 15; ++n) {
            SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + ", car " + std::to_string(n));
            const UiRect start = rect(panel(n) + "/Start"), buy = rect(panel(n) + "/Buy"), confirm = rect(question(n) + "/Buy");
            EXPECT_FALSE(start.overlaps(buy));
            EXPECT_FALSE(confirm.overlaps(start));
            EXPECT_FALSE(confirm.overlaps(buy));
        }
    }
}

TEST_F(SelectionCarTest, PickingSetsTheCurrentCarWhateverTheOwnership) {
    EXPECT_EQ(SelectionCar::carroatual, -1);
    ASSERT_TRUE(engine->callOperation(showroom(), "selecao4"));
    EXPECT_EQ(SelectionCar::carroatual, 4);
    EXPECT_EQ(DataGame::SelectionIndexCar, 0);
    ASSERT_TRUE(engine->callOperation(showroom(), "selecao14")) << "every car on sale can be picked";
    EXPECT_EQ(SelectionCar::carroatual, 14);
    EXPECT_FALSE(engine->callOperation(showroom(), "selecao15"));
}

TEST_F(SelectionCarTest, AnIndexBeyondThisShowroomsCarsIsSkippedNotReadOutside) {
    // The scene has indexes 0 to 14. The index is class-level state, so it outlives the scene that
    // set it.
    DataGame::SelectionIndexCar = 20;  // carried over from a larger showroom
    frames(2);
    EXPECT_TRUE(loggedErrors().empty());
    // The frame run in SetUp hid this button at index 0. Seeing it again shows that the frame
    // still did its other work and skipped only the reads for index 20.
    EXPECT_TRUE(active("UI/Showroom/Previous"));
}

// A showroom scene with `cars` models and panels, `prices` prices and the last paged index `last`.
std::string showroomScene(int cars, int prices, const std::string& last) {
    // Gives n references to one object, since only the array lengths matter here: refs(3) is
    // "x","x","x" and refs(0) leaves a valid empty array.
    const auto refs = [](int n) {
        std::string r;
        for (int i = 0; i < n; ++i) r += std::string(i ? "," : "") + "\"x\"";
        return r;
    };
    std::string priceList;
    // The price at index i is 1000 * (i + 1), so index 18 costs 19000 and index 19 costs 20000;
    // the twenty-car test relies on these values.
    for (int i = 0; i < prices; ++i) priceList += std::string(i ? "," : "") + std::to_string(1000 * (i + 1));
    // Models and panels follow `cars`, while the button arrays stay at 10 and the no-money panels
    // at 15. `last` goes in as raw text so that a case can pass 3.5 or -1. BotaoAnterior is the
    // showroom's own object, so a frame at index 0, where the previous button hides, would switch
    // the showroom itself off.
    return R"({"objects": [{"id": "s", "name": "S", "components": [{"kind": "SelectionCar",
        "BotaoProximo": "next", "BotaoAnterior": "s", "Veiculos": [)" +
           refs(cars) + R"(], "BotoesComprar": [)" + refs(10) + R"(],
        "DinheiroInsuficiente": [)" +
           refs(15) + R"(], "DesejaComrpar": [], "painelbotoes": [)" + refs(cars) + R"(],
        "ValorCarros": [)" +
           priceList + R"(], "BotaoComeçar": [)" + refs(10) + R"(], "QuantidadeVeiculos": )" + last + R"(,
        "ValorVeiculos": "t"}]}, {"id": "t", "name": "T", "components": [{"kind": "TextLabel"}]},
        {"id": "next", "name": "Next"}, {"id": "x", "name": "X"}]})";
}

// Refused is only what would read outside an array: paging reaches QuantidadeVeiculos, the
// frame reads the models, panels and prices there, and the buy operations read fifteen prices.
TEST_F(SelectionCarTest, AShowroomIsRefusedOnlyForWhatWouldReadOutsideAnArray) {
    struct Case {
        const char* behaviour;
        int cars, prices;
        const char* last;
        const char* error;  // "" when the scene loads
    };
    // The prices needed are the larger of 15 and last + 1: with last 9, 14 prices are too few and
    // 15 enough; with last 19, 15 are too few and 20 enough. Arrays longer than paging reaches are
    // accepted.
    const Case cases[] = {
        {"fifteen cars with fifteen of everything load", 15, 15, "14", ""},
        {"twenty cars with twenty of everything load", 20, 20, "19", ""},
        {"twenty cars on show among thirty load", 30, 30, "19", ""},
        {"ten cars with fifteen prices load", 10, 15, "9", ""},
        {"ten cars with one model and panel are refused", 1, 15, "9", "S: SelectionCar.Veiculos: has 1 entries; paging reaches index 9"},
        {"twenty cars with fifteen prices are refused", 20, 15, "19",
         "S: SelectionCar.ValorCarros: has 15 entries; paging reaches index 19, so at least 20 are needed"},
        {"fourteen prices are refused: car 15's purchase reads the fifteenth", 10, 14, "9", "S: SelectionCar.ValorCarros"},
        {"a fractional last index is refused: paging would never stop", 15, 15, "3.5", "S: SelectionCar.QuantidadeVeiculos"},
        {"a negative last index is refused", 15, 15, "-1", "S: SelectionCar.QuantidadeVeiculos"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.behaviour);
        // This only reads the text and never loads the scene, so the cases cannot affect one
        // another.
        const auto errors = sceneErrors(showroomScene(c.cars, c.prices, c.last));
        if (!*c.error) {
            EXPECT_TRUE(errors.empty()) << errors.front();
            continue;
        }
        // Stops here when there is no error, because the next line reads the first one. Only that
        // first error is compared, and only as a substring.
        ASSERT_FALSE(errors.empty());
        EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
    }
}

TEST_F(SelectionCarTest, AShowroomOfTwentyCarsPagesToItsLastCar) {
    loadScene("twenty", showroomScene(20, 20, "19"));
    // Starts one step before the last index, 19, so that a single Proximo crosses the edge. It is
    // set before the scene's first frame, which therefore never runs at index 0.
    DataGame::SelectionIndexCar = 18;
    frames(1);
    EXPECT_EQ(component<TextLabel>("T").text, "19000");
    EXPECT_TRUE(object("Next").activeSelf());
    component<SelectionCar>("S").Proximo();
    frames(1);
    EXPECT_EQ(component<TextLabel>("T").text, "20000");
    EXPECT_FALSE(object("Next").activeSelf()) << "the next button hides at the last index";
    EXPECT_TRUE(loggedErrors().empty());
}

}  // namespace

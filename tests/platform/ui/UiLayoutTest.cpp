// The interface's layout: anchors, flows and the warnings of `vilarejo check` on small scenes,
// and the default scenes played through every scenario script that visits them, with every
// state checked on two screens: no two shown controls overlap, none lies under the town's
// minimap, every shown button is on the screen and big enough for a finger, and every text fits
// its rectangle in DejaVu Sans.
#include "app/GameComponents.h"
#include "app/GameSession.h"
#include "app/ScenarioScript.h"
#include "platform/core/NumberFormat.h"
#include "platform/input/Bindings.h"
#include "platform/services/Application.h"
#include "platform/core/Log.h"
#include "platform/services/Settings.h"
#include "platform/ui/Button.h"
#include "platform/services/Catalogue.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectLayout.h"
#include "platform/services/UiFont.h"
#include "platform/overlay/UiLayer.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/TextLabel.h"
#include "shell/OffCanvas.h"
#include "shell/chamarcanvas.h"
#include "shell/chamarcanvassemtag.h"
#include "support/EngineFixture.h"

#include <gmock/gmock.h>
#include <algorithm>

#include <filesystem>
#include <map>
#include <set>
#include <sstream>

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

std::string rectText(const UiRect& r) {
    std::ostringstream s;
    s << r.x << "," << r.y << " " << r.w << "x" << r.h;
    return s.str();
}

// A small scene of interface objects: `objects` is the JSON of the UI root's children.
std::string uiScene(const std::string& objects) {
    return R"({"scene": "ui", "objects": [{"id": "ui", "name": "UI", "children": [)" + objects + "]}]}";
}

class UiLayoutFixture : public EngineFixture {
protected:
    const UiItem& item(const std::vector<UiItem>& items, const std::string& path) {
        for (const UiItem& i : items)
            if (i.object->path() == path) return i;
        throw std::runtime_error("no laid-out item at " + path);
    }
};

TEST_F(UiLayoutFixture, AnchorsScaleWithTheParentAndFlowsLineUpTheShownChildren) {
    loadScene("ui", uiScene(R"(
        {"id": "corner", "name": "Corner", "components": [{"kind": "RectLayout", "anchor": [1, 1, 1, 1], "offset": [-100, -50, -10, -10]}]},
        {"id": "col", "name": "Column", "components": [{"kind": "RectLayout", "offset": [10, 10, 210, 400],
            "flow": "column", "spacing": 5, "padding": 10, "title": "Menu"}],
         "children": [
            {"id": "a", "name": "A", "components": [{"kind": "Button", "label": "a"}, {"kind": "RectLayout", "anchor": [0, 0, 1, 0], "offset": [0, 0, 0, 44]}]},
            {"id": "b", "name": "B", "active": false, "components": [{"kind": "Button", "label": "b"}, {"kind": "RectLayout", "offset": [0, 0, 80, 44]}]},
            {"id": "c", "name": "C", "components": [{"kind": "TextLabel", "text": "c"}, {"kind": "RectLayout", "offset": [0, 0, 80, 30]}]},
            {"id": "d", "name": "D", "components": [{"kind": "Slider"}, {"kind": "RectLayout", "anchor": [0, 0, 1, 0], "offset": [0, 0, 0, 44], "title": "Som"}]},
            {"id": "e", "name": "E", "components": [{"kind": "Slider"},
                {"kind": "RectLayout", "anchor": [0, 0, 1, 0], "offset": [0, 0, 0, 44], "title": "Qualidade", "captionWidth": 150}]}
         ]})"));
    // A screen twice as wide as the reference keeps 720 reference pixels of height.
    const UiRect wide = UiLayout::screen(2560, 720);
    EXPECT_FLOAT_EQ(wide.w, 2560);
    const auto items = UiLayout::compute(*engine, UiLayout::screen(1280, 720));
    EXPECT_EQ(rectText(item(items, "UI/Corner").rect), "1180,670 90x40");
    // Under the title; A stretches across, the hidden B takes no room, C keeps its size.
    EXPECT_EQ(rectText(item(items, "UI/Column/A").rect), "20,50 180x44");
    EXPECT_EQ(rectText(item(items, "UI/Column/C").rect), "20,99 80x30");
    // A captioned control leaves its caption the 110 px on its left, or the width it names.
    EXPECT_EQ(rectText(item(items, "UI/Column/D").rect), "130,134 70x44");
    EXPECT_EQ(rectText(item(items, "UI/Column/E").rect), "170,183 30x44");
    EXPECT_EQ(std::count_if(items.begin(), items.end(), [](const UiItem& i) { return i.object->name() == "B"; }), 0);
    // Laid out with the hidden objects (as the check does), B sits where it would show.
    const auto all = UiLayout::compute(*engine, UiLayout::screen(1280, 720), true);
    EXPECT_EQ(rectText(item(all, "UI/Column/B").rect), "20,99 80x44");
    EXPECT_EQ(rectText(item(all, "UI/Column/C").rect), "20,99 80x30");
}

TEST_F(UiLayoutFixture, TheCheckWarnsOfOverlappingShownSiblingsAndRectanglesOffTheScreen) {
    loadScene("ui", uiScene(R"(
        {"id": "a", "name": "A", "components": [{"kind": "Button"}, {"kind": "RectLayout", "offset": [0, 0, 100, 44]}]},
        {"id": "b", "name": "B", "components": [{"kind": "Button"}, {"kind": "RectLayout", "offset": [50, 0, 150, 44]}]},
        {"id": "c", "name": "C", "active": false, "components": [{"kind": "Button"}, {"kind": "RectLayout", "offset": [0, 0, 100, 44]}]},
        {"id": "d", "name": "D", "components": [{"kind": "Button"}, {"kind": "RectLayout", "offset": [100, 0, 200, 44]}]},
        {"id": "e", "name": "E", "components": [{"kind": "Button"}, {"kind": "RectLayout", "anchor": [1, 0, 1, 0], "offset": [-50, 0, 50, 44]}]})"));
    const UiRect screen = UiLayout::screen(1280, 720);
    // B overlaps A; D touches A's edge (no overlap) but overlaps B; C is hidden in the file.
    EXPECT_THAT(UiLayout::problems(UiLayout::compute(*engine, screen, true), screen),
                ElementsAre("UI/A: overlaps its sibling B", "UI/B: overlaps its sibling D",
                            "UI/E: the rectangle 1230 0 100x44 leaves the 1280x720 screen"));
}

TEST_F(UiLayoutFixture, BadAnchorsOffsetsAndFlowsAreRefusedWithTheirFieldNames) {
    const auto errors = [](const std::string& layout) {
        std::ostringstream all;
        for (const std::string& e :
             EngineFixture::sceneErrors(uiScene(R"({"id": "a", "name": "A", "components": [{"kind": "RectLayout", )" + layout + "}]}")))
            all << e << "\n";
        return all.str();
    };
    EXPECT_EQ(errors(R"("anchor": [0, 0, 1, 1], "offset": [1, 2, 3, 4], "flow": "row")"), "");
    EXPECT_THAT(errors(R"("anchor": [0, 0, 1])"), HasSubstr("anchor: needs 4 numbers"));
    EXPECT_THAT(errors(R"("anchor": [0, 0, 2, 1])"), HasSubstr("anchor: anchors are fractions from 0 to 1"));
    EXPECT_THAT(errors(R"("anchor": [1, 0, 0, 1])"), HasSubstr("may not come before"));
    EXPECT_THAT(errors(R"("flow": "grid")"), HasSubstr("flow: is \"row\", \"column\" or empty"));
    EXPECT_THAT(errors(R"("spacing": -1)"), HasSubstr("spacing: is a number of at least 0"));
    EXPECT_THAT(errors(R"("captionWidth": -10)"), HasSubstr("captionWidth: is a number of at least 0"));
}

TEST(UiFontMetrics, MeasuresPortugueseTextWithTheFontsOwnAdvances) {
    std::string error;
    const auto font = UiFont::load(UiFont::defaultPath(), error);
    ASSERT_TRUE(font) << error;
    EXPECT_TRUE(font->missingGlyphs("Ação, Óculos, Relógio, Começar, Metálico, Suspensão, Boné, à ê ü").empty());
    EXPECT_FLOAT_EQ(font->width("", 18), 0);
    // Wider text is wider, and widths scale with the size.
    EXPECT_LT(font->width("iiii", 18), font->width("WWWW", 18));
    EXPECT_NEAR(font->width("Comprar", 36), 2 * font->width("Comprar", 18), 0.01);
    // An accented letter is as wide as its plain one in this font, and a malformed byte is a glyph.
    EXPECT_NEAR(font->width("ã", 18), font->width("a", 18), 0.01);
    EXPECT_EQ(decodeUtf8("a\xC3\xA7\xFF"
                         "b"),
              std::u32string(U"aç\uFFFDb"));
    EXPECT_EQ(decodeUtf8("\xE2\x82"), std::u32string(U"\uFFFD\uFFFD"));
    EXPECT_FALSE(UiFont::load("/no/such/font.ttf", error));
    EXPECT_THAT(error, HasSubstr("cannot be read"));
}

TEST(ControlsListLayout, EveryLabelAndInputFitsItsPlaceOnBothScreensWithWideBindings) {
    std::string error;
    const auto font = UiFont::load(UiFont::defaultPath(), error);
    ASSERT_TRUE(font) << error;
    Catalogue& catalogue = Catalogue::global();
    catalogue.clear();
    ASSERT_TRUE(catalogue.load(fs::path(VILAREJO_SOURCE_DIR) / "assets/lang/en.po", error)) << error;
    Bindings& bindings = Bindings::global();
    // In each language: the defaults, then two of the widest inputs a player may bind (each
    // binding takes them from the action before, so the last action ends up with them). The
    // pseudo-locale's longer texts do not fit the two longest actions' labels nor the widest
    // bindings: the list fills the screen's width already.
    for (const auto language : {Catalogue::Language::Portuguese, Catalogue::Language::English})
        for (const bool widest : {false, true}) {
            catalogue.setLanguage(language);
            if (!widest) bindings.reset();
            if (widest)
                for (const InputAction& a : Bindings::actions()) {
                    ASSERT_TRUE(bindings.set(a.id, InputDevice::Keyboard, {"right_shift", "backspace"}, error)) << error;
                    ASSERT_TRUE(bindings.set(a.id, InputDevice::Gamepad, {"rightshoulder", "righty+"}, error)) << error;
                }
            for (const auto& [w, h] : {std::pair{1280, 720}, std::pair{854, 480}}) {
                const UiRect screen = UiLayout::screen(w, h);
                for (const auto& [text, rect] : UiLayer::controlsTexts(screen)) {
                    SCOPED_TRACE(text + " at " + std::to_string(w) + "x" + std::to_string(h) + " in " + Catalogue::code(language));
                    EXPECT_TRUE(font->missingGlyphs(text).empty());
                    EXPECT_LE(font->width(text, RectLayout::TextSize) + 8, rect.w);
                    EXPECT_GE(rect.x, 0);
                    EXPECT_GE(rect.y, 0);
                    EXPECT_LE(rect.right(), screen.w);
                    EXPECT_LE(rect.bottom(), screen.h);
                }
            }
        }
    bindings.reset();
    catalogue.setLanguage(Catalogue::Language::Portuguese);
}

// ---- the default scenes, state by state ---------------------------------------------------------

// The problems a player would see in one state of the interface on one screen.
class StateChecker {
public:
    explicit StateChecker(const UiFont& font) : font_(font) {}

    void check(const Engine& engine, int width, int height, const std::string& state) {
        const UiRect screen = UiLayout::screen(width, height);
        const std::vector<UiItem> items = UiLayout::compute(engine, screen);
        const std::string where = state + " at " + std::to_string(width) + "x" + std::to_string(height) + ": ";
        // A modal panel (a full-screen advert) takes every tap: what lies under it is out of reach.
        size_t first = 0;
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i].modal) first = i;
        std::vector<const UiItem*> controls;
        for (size_t i = first; i < items.size(); ++i)
            if (items[i].interactive()) controls.push_back(&items[i]);
        // The town's touch driving buttons (drawn by the interface itself, under modal panels).
        if (engine.sceneName() == "cidade" && !(first < items.size() && items[first].modal))
            for (const UiRect& t : UiLayer::touchButtonRects(screen))
                for (const UiItem* c : controls)
                    if (t.overlaps(c->tapRect())) add(where + "a touch driving button " + rectText(t) + " overlaps " + c->object->path());
        // The town's minimap, drawn over the scene's interface (under modal panels): nothing it
        // covers can be read or tapped.
        if (engine.sceneName() == "cidade" && !(first < items.size() && items[first].modal)) {
            const UiRect map = UiLayer::minimapRect(screen);
            for (size_t i = first; i < items.size(); ++i)
                if (items[i].widget != UiWidget::Panel && map.overlaps(items[i].rect))
                    add(where + "the minimap " + rectText(map) + " covers " + items[i].object->path() + " " + rectText(items[i].rect));
        }
        for (size_t i = 0; i < controls.size(); ++i)
            for (size_t j = i + 1; j < controls.size(); ++j)
                // A returning menu builds its link buttons again over the kept ones, the same
                // buttons in the same place: no player can tell them apart.
                if (controls[i]->tapRect().overlaps(controls[j]->tapRect()) && !sameControl(*controls[i], *controls[j]))
                    add(where + controls[i]->object->path() + " " + rectText(controls[i]->tapRect()) + " overlaps " +
                        controls[j]->object->path() + " " + rectText(controls[j]->tapRect()));
        for (const UiItem& i : items) {
            const std::string path = i.object->path();
            if (i.widget == UiWidget::Button) {
                if (!i.rect.inside(screen)) add(where + path + " " + rectText(i.rect) + " is off the screen");
                if (i.rect.h < UiLayout::MinButtonHeight) add(where + path + " is " + formatFloat(i.rect.h) + " px high");
            }
            fits(where, i);
            collect(state, i);
        }
        // Every shown control and label has a place: one without a layout would not be drawn.
        for (SceneObject* root : engine.rootObjects()) unplaced(where, *root, false);
    }

    const std::set<std::string>& problems() const { return problems_; }
    // Every Portuguese text shown, with the first state it showed in.
    const std::map<std::string, std::string>& shownTexts() const { return shown_; }
    int statesChecked() const { return states_; }
    void countState() { ++states_; }

private:
    static bool sameControl(const UiItem& a, const UiItem& b) {
        return a.object->path() == b.object->path() && a.rect.x == b.rect.x && a.rect.y == b.rect.y && a.rect.w == b.rect.w &&
               a.rect.h == b.rect.h;
    }

    void collect(const std::string& state, const UiItem& i) {
        const SceneObject& o = *i.object;
        std::vector<std::string> texts = {i.layout->title};
        if (const Button* b = o.getComponent<Button>()) texts.push_back(b->label);
        if (const TextLabel* t = o.getComponent<TextLabel>()) texts.push_back(t->text);
        if (const InputField* f = o.getComponent<InputField>()) texts.push_back(f->placeholder);
        for (const std::string& t : texts)
            if (!t.empty()) shown_.emplace(t, state + " at " + o.path());
    }

    void add(const std::string& p) {
        if (problems_.size() < 60) problems_.insert(p);
    }

    void fits(const std::string& where, const UiItem& i) {
        const std::string path = i.object->path();
        const std::string text = UiLayout::textOf(i);
        // The interface draws a one-sign button's label large, as an icon.
        const bool icon = i.widget == UiWidget::Button && decodeUtf8(text).size() == 1;
        const float size = i.layout->large || icon ? RectLayout::LargeTextSize : RectLayout::TextSize;
        std::istringstream lines(text);
        int count = 0;
        float room = i.rect.w - (i.widget == UiWidget::Label ? 0 : 2 * RectLayout::TextPadding);
        for (std::string line; std::getline(lines, line);) {
            ++count;
            if (font_.width(line, size) > room + 0.01f)
                add(where + path + ": \"" + line + "\" is " + formatFloat(font_.width(line, size)) + " px wide in " + formatFloat(room));
            for (char32_t c : font_.missingGlyphs(line)) add(where + path + ": no glyph for U+" + std::to_string(unsigned(c)));
        }
        if (float(count) * size > i.rect.h + 0.01f)
            add(where + path + ": " + std::to_string(count) + " lines do not fit " + formatFloat(i.rect.h) + " px");
        if (!i.layout->title.empty()) {
            const float titleRoom =
                i.widget == UiWidget::Panel ? i.rect.w - 2 * RectLayout::TextPadding : i.layout->captionWidth - RectLayout::TextPadding;
            const std::string title = Catalogue::global().shown(i.layout->title);
            if (font_.width(title, RectLayout::TextSize) > titleRoom)
                add(where + path + ": the title \"" + title + "\" does not fit " + formatFloat(titleRoom) + " px");
        }
    }

    void unplaced(const std::string& where, SceneObject& o, bool placedAbove) {
        if (!o.activeInHierarchy() || o.isTemplate()) return;
        const bool placed = o.getComponent<RectLayout>() != nullptr;
        if (!placed && UiLayout::widgetOf(o) != UiWidget::Panel) add(where + o.path() + " is shown but has no place on the screen");
        for (const ObjectRef& c : o.children())
            if (SceneObject* child = c.get()) unplaced(where, *child, placedAbove || placed);
    }

    const UiFont& font_;
    std::set<std::string> problems_;
    std::map<std::string, std::string> shown_;
    int states_ = 0;
};

const std::set<std::string> DefaultScenes = {"menu", "showroom", "cidade"};

// The scenario scripts that load a default scene.
std::vector<fs::path> scriptsVisitingDefaultScenes() {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(fs::path(VILAREJO_SOURCE_DIR) / "tests/scenarios")) {
        if (e.path().extension() != ".vsc") continue;
        std::vector<std::string> errors;
        const auto script = ScenarioScript::readFile(e.path(), errors);
        if (!script) continue;
        for (const ScriptCommand& c : script->commands())
            if (c.words.size() == 2 && c.words[0] == "load" && DefaultScenes.count(c.words[1])) {
                out.push_back(e.path());
                break;
            }
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Each in Portuguese, in English and in the pseudo-locale that makes every text 40% longer.
class DefaultScenesLayout : public ::testing::TestWithParam<Catalogue::Language> {
protected:
    DefaultScenesLayout() {
        Catalogue::global().clear();
        std::string error;
        if (!Catalogue::global().load(fs::path(VILAREJO_SOURCE_DIR) / "assets/lang/en.po", error)) ADD_FAILURE() << error;
        Catalogue::global().setLanguage(GetParam());
        registerAllComponents();
        resetAllClassState();
        Settings::global().reset();
        setDecimalSeparator('.');
        setConsoleLogLevel(LogLevel::Error);
        font = UiFont::load(UiFont::defaultPath(), error);
        if (!font) ADD_FAILURE() << error;
    }
    ~DefaultScenesLayout() override {
        resetAllClassState();
        Catalogue::global().setLanguage(Catalogue::Language::Portuguese);
    }

    // The problems of a run, and in Portuguese every shown text the catalogue has no English of.
    void report(const StateChecker& checker) {
        for (const std::string& p : checker.problems()) ADD_FAILURE() << p;
        if (GetParam() != Catalogue::Language::Portuguese) return;
        for (const auto& [text, where] : checker.shownTexts())
            if (!Catalogue::global().english(text))
                ADD_FAILURE() << "\"" << text << "\" (shown in " << where << ") has no English entry in assets/lang/en.po";
    }

    std::unique_ptr<GameSession> session() {
        SessionOptions so;
        so.sceneFolders = GameSession::defaultSceneFolders(VILAREJO_SOURCE_DIR);
        std::vector<std::string> messages;
        auto s = GameSession::open(so, messages);
        Application::of(s->engine()).setLauncher(Application::recordOnly());
        return s;
    }

    bool inDefaultScene(GameSession& s) {
        const auto& name = s.engine().sceneName();
        return DefaultScenes.count(name) > 0;
    }

    void checkBothScreens(StateChecker& checker, GameSession& s, const std::string& state) {
        if (!inDefaultScene(s)) return;
        checker.countState();
        checker.check(s.engine(), 1280, 720, state);
        checker.check(s.engine(), 854, 480, state);
    }

    std::optional<UiFont> font;
};

TEST_P(DefaultScenesLayout, EveryStateTheScriptsReachIsLaidOutForAPlayer) {
    ASSERT_TRUE(font);
    StateChecker checker(*font);
    const auto scripts = scriptsVisitingDefaultScenes();
    ASSERT_GE(scripts.size(), 5u);
    for (const fs::path& file : scripts) {
        resetAllClassState();
        std::vector<std::string> errors;
        const auto script = ScenarioScript::readFile(file, errors);
        ASSERT_TRUE(script) << file;
        auto s = session();
        script->run(*s, [&](const ScriptCommand& c) {
            checkBothScreens(checker, *s, file.filename().string() + ":" + std::to_string(c.line) + " (" + c.text + ")");
        });
    }
    EXPECT_GT(checker.statesChecked(), 200);
    report(checker);
}

// Every panel the scene hides (a zone's panel, held open as if the player stood in its zone, a
// shop, a confirmation) opened on its own, and every shop paged through to its end.
TEST_P(DefaultScenesLayout, EveryPanelOpenedAndEveryShopPagedIsLaidOutForAPlayer) {
    ASSERT_TRUE(font);
    StateChecker checker(*font);
    for (const std::string& scene : DefaultScenes) {
        resetAllClassState();
        auto s = session();
        ASSERT_TRUE(s->loadScene(scene));
        s->runFrames(2);
        Engine& e = s->engine();
        checkBothScreens(checker, *s, scene);
        std::vector<ObjectRef> hidden;
        for (const UiItem& i : UiLayout::compute(e, UiLayout::screen(1280, 720), true))
            if (!i.shown && i.widget == UiWidget::Panel) hidden.push_back(i.object->ref());
        for (const ObjectRef& ref : hidden) {
            SceneObject* panel = ref.get();
            if (!panel) continue;
            std::vector<SceneObject*> opened;
            std::vector<bool*> held;  // the zones held open round it, as a player standing in them would
            for (SceneObject* o = panel; o; o = o->parentObject()) {
                if (!o->activeSelf()) {
                    o->setActive(true);
                    opened.push_back(o);
                }
                bool* flag = nullptr;
                if (auto* z = o->getComponent<chamarcanvas>()) flag = &z->ToDentro;
                if (auto* z = o->getComponent<chamarcanvassemtag>()) flag = &z->ToDentroplayer;
                if (auto* z = o->getComponent<OffCanvas>()) flag = &z->ToDentro;
                if (flag && !*flag) *flag = true, held.push_back(flag);
            }
            // A panel among sibling panels is one page of them (the showroom's cars): the page
            // shown before steps aside.
            std::vector<SceneObject*> closed;
            if (SceneObject* parent = panel->parentObject())
                for (const ObjectRef& c : parent->children())
                    if (SceneObject* sibling = c.get(); sibling && sibling != panel && sibling->activeSelf() &&
                                                        sibling->getComponent<RectLayout>() &&
                                                        UiLayout::widgetOf(*sibling) == UiWidget::Panel) {
                        sibling->setActive(false);
                        closed.push_back(sibling);
                    }
            s->runFrames(1);
            // The game may put its own pages back (the showroom shows its current car's): such a
            // mix is no state a player sees.
            const bool real =
                panel->activeInHierarchy() && std::none_of(closed.begin(), closed.end(), [](SceneObject* o) { return o->activeSelf(); });
            const std::string state = scene + " with " + panel->path() + " open";
            if (real) checkBothScreens(checker, *s, state);
            // Page through: every shown "Next" of the panel, to the end of its pages.
            std::vector<Button*> nexts;
            for (const UiItem& i : UiLayout::compute(e, UiLayout::screen(1280, 720)))
                if (i.widget == UiWidget::Button && i.object->name() == "Next" && i.object->path().rfind(panel->path(), 0) == 0)
                    nexts.push_back(i.object->getComponent<Button>());
            for (Button* b : nexts)
                for (int page = 1; real && page <= 16 && b->interactable(); ++page) {
                    b->click();
                    s->runFrames(1);
                    checkBothScreens(checker, *s, state + ", " + b->object().path() + " pressed " + std::to_string(page) + " times");
                }
            for (bool* flag : held) *flag = false;
            for (SceneObject* o : opened) o->setActive(false);
            for (SceneObject* o : closed) o->setActive(true);
            s->runFrames(1);
        }
        // Every folded panel unfolded.
        for (const UiItem& i : UiLayout::compute(e, UiLayout::screen(1280, 720)))
            if (i.header()) {
                const RectLayout* l = i.layout;
                l->unfolded = true;
                checkBothScreens(checker, *s, scene + " with " + i.object->path() + " unfolded");
                l->unfolded = false;
            }
        // The showroom's own pages.
        if (SceneObject* next = e.findByPath("UI/Showroom/Next"))
            for (int page = 1; page <= 16; ++page) {
                next->getComponent<Button>()->click();
                s->runFrames(1);
                checkBothScreens(checker, *s, "showroom page " + std::to_string(page + 1));
            }
    }
    EXPECT_GT(checker.statesChecked(), 50);
    report(checker);
}

// The speed read-out of each vehicle's controls at the widest speed it may show (three digits,
// every digit as wide in this font), set after the frame as the vehicle sets it; and on a 16:10
// screen, narrower than the reference, still on it.
TEST_P(DefaultScenesLayout, EveryVehiclesSpeedFitsItsPlaceAtThreeDigits) {
    ASSERT_TRUE(font);
    StateChecker checker(*font);
    auto s = session();
    ASSERT_TRUE(s->loadScene("cidade"));
    s->runFrames(2);
    Engine& e = s->engine();
    for (const std::string controls : {"UI/Dashboard", "UI/MotoUI", "UI/TruckUI"}) {
        SceneObject* ui = e.findByPath(controls);
        SceneObject* speed = e.findByPath(controls + "/Speed");
        ASSERT_TRUE(ui && speed) << controls;
        const bool shown = ui->activeSelf();
        ui->setActive(true);
        speed->getComponent<TextLabel>()->text = "888 km/h";
        checkBothScreens(checker, *s, controls + " at 888 km/h");
        const UiRect narrow = UiLayout::screen(1280, 800);
        for (const UiItem& i : UiLayout::compute(e, narrow))
            if (i.object == speed) {
                EXPECT_TRUE(i.rect.inside(narrow)) << controls << " " << rectText(i.rect);
            }
        ui->setActive(shown);
    }
    report(checker);
}

// The motorbike workshop on a new save, every part at its first variant (its "<" hidden): each
// part's row still names its part, left of its buttons.
TEST_P(DefaultScenesLayout, EveryMotorbikePartRowIsNamedAtItsFirstVariant) {
    auto s = session();
    ASSERT_TRUE(s->loadScene("cidade"));
    s->runFrames(2);
    Engine& e = s->engine();
    SceneObject* panel = e.findByPath("Zones/MotoWorkshop/MotoWorkshop");
    ASSERT_TRUE(panel);
    // The rider stands in the zone.
    for (SceneObject* o = panel; o; o = o->parentObject()) {
        if (auto* z = o->getComponent<chamarcanvas>()) z->ToDentro = true;
        if (auto* z = o->getComponent<chamarcanvassemtag>()) z->ToDentroplayer = true;
    }
    panel->setActive(true);
    s->runFrames(1);
    ASSERT_TRUE(panel->activeInHierarchy());
    const std::vector<UiItem> items = UiLayout::compute(e, UiLayout::screen(1280, 720));
    int rows = 0;
    for (const ObjectRef& ref : panel->children()) {
        SceneObject* row = ref.get();
        SceneObject* previous = row->findChild("Previous");
        if (!previous) continue;
        ++rows;
        EXPECT_FALSE(previous->activeInHierarchy()) << row->path() << ": the first variant has no \"<\"";
        const auto caption = std::find_if(items.begin(), items.end(),
                                          [&](const UiItem& i) { return i.widget == UiWidget::Label && i.object->parentObject() == row; });
        ASSERT_NE(caption, items.end()) << row->path();
        EXPECT_FALSE(caption->object->getComponent<TextLabel>()->text.empty()) << row->path();
        const auto next = std::find_if(items.begin(), items.end(),
                                       [&](const UiItem& i) { return i.object->parentObject() == row && i.object->name() == "Next"; });
        ASSERT_NE(next, items.end()) << row->path();
        EXPECT_LE(caption->rect.right(), next->rect.x) << row->path();
    }
    EXPECT_EQ(rows, 5);
}

// Each vehicle's controls (the car's two rows with its get-out button, the motorbike's, the gas
// truck's) whole on a 4:3 screen, 960 px wide at the reference height, where the minimap and the
// speed still take the top right.
TEST_P(DefaultScenesLayout, EveryVehiclesControlsFitAFourByThreeScreen) {
    auto s = session();
    ASSERT_TRUE(s->loadScene("cidade"));
    s->runFrames(2);
    Engine& e = s->engine();
    const UiRect narrow = UiLayout::screen(960, 720);
    for (const std::vector<std::string>& controls : {std::vector<std::string>{"UI/Dashboard", "UI/CarUI"},
                                                     std::vector<std::string>{"UI/MotoUI"}, std::vector<std::string>{"UI/TruckUI"}}) {
        std::vector<std::pair<SceneObject*, bool>> shown;
        for (const std::string& path : controls) {
            SceneObject* ui = e.findByPath(path);
            ASSERT_TRUE(ui) << path;
            shown.emplace_back(ui, ui->activeSelf());
            ui->setActive(true);
        }
        int seen = 0;
        for (const UiItem& i : UiLayout::compute(e, narrow))
            for (const std::string& path : controls)
                if (i.object->path().rfind(path + "/", 0) == 0 && i.widget != UiWidget::Panel) {
                    ++seen;
                    EXPECT_TRUE(i.rect.inside(narrow)) << i.object->path() << " " << rectText(i.rect);
                }
        EXPECT_GT(seen, 0) << controls.front();
        for (auto [ui, was] : shown) ui->setActive(was);
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, DefaultScenesLayout,
                         ::testing::Values(Catalogue::Language::Portuguese, Catalogue::Language::English, Catalogue::Language::Pseudo),
                         [](const auto& info) {
                             return std::string(info.param == Catalogue::Language::Portuguese ? "Portuguese"
                                                : info.param == Catalogue::Language::English  ? "English"
                                                                                              : "Pseudo");
                         });

}  // namespace

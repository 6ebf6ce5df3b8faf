// The designers' inspector: the scene tree, fields read and changed live with the scene
// loader's checks, the scene file untouched until saved, and its windows drawn headless.
#include "platform/editor/Inspector.h"

#include "platform/sceneio/SceneLoader.h"
#include "platform/ui/TextLabel.h"
#include "support/EngineFixture.h"

#include <gmock/gmock.h>
#include <imgui.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// One entry of the probe's `stops`. Neither field is made optional below, so an entry such as
// {"at": 1} is refused for its missing name.
struct Stop {
    float at = 0;
    std::string name;
};

// Moves its object along Z at `speed` each frame and shows `caption` on its label: what it
// does follows its fields from one frame to the next.
class InspectorProbe : public Component {
public:
    // The one field not marked optional, so each InspectorProbe in the scene text gives it.
    int count = 0;
    // In units per second: onFrame multiplies it by the frame's time.
    float speed = 1;
    bool on = true;
    std::string caption = "oi";
    Vec3 offset{0, 0, 0};
    Color tint{1, 1, 1, 1};
    // The curve and the two references below can be read in the inspector but not changed there.
    Curve response;
    ObjectRef target;
    Ref<TextLabel> label;
    // The default has two entries, which just meets the atLeast(2) in describe.
    std::vector<float> values{1, 2};
    std::vector<Stop> stops;

    // The order of registration here is the order in which the inspector lists the fields, and the
    // tree test expects exactly that order.
    static void describe(ComponentType<InspectorProbe>& type) {
        type.field("count", &InspectorProbe::count);
        type.field("speed", &InspectorProbe::speed).setOptional();
        type.field("on", &InspectorProbe::on).setOptional();
        type.field("caption", &InspectorProbe::caption).setOptional();
        type.field("offset", &InspectorProbe::offset).setOptional();
        type.field("tint", &InspectorProbe::tint).setOptional();
        type.field("response", &InspectorProbe::response).setOptional();
        type.field("target", &InspectorProbe::target).setOptional();
        type.field("label", &InspectorProbe::label).setOptional();
        type.field("values", &InspectorProbe::values).setOptional().atLeast(2);
        type.records("stops", &InspectorProbe::stops,
                     [](RecordType<Stop>& r) {
                         r.field("at", &Stop::at);
                         r.field("name", &Stop::name);
                     })
            .setOptional();
        // A rule on the value, beyond its type: -1 is a proper number, yet setting it is refused
        // and the old speed stays.
        type.check([](const InspectorProbe& p, std::vector<FieldProblem>& problems) {
            if (p.speed < 0) problems.push_back({"speed", "must not be negative"});
        });
    }

protected:
    void onFrame() override {
        // Turning `on` off stops both the movement and the caption.
        if (!on) return;
        object().translate(Vec3(0, 0, speed * deltaTime()));
        // The label may be unset: "Second" and the template name none.
        if (TextLabel* l = label.get()) l->text = caption;
    }
};

// References go by id ("other", "sign"), while the tests find objects by the path of their names
// ("Root/Probe"). "Other" is switched off and its child "Deep" is not, which tells an object's own
// state from the one it inherits. The two live probes have different speeds, so a value saved to
// the wrong one would show.
const char* const Scene = R"({"objects": [
  {"id": "root", "name": "Root", "children": [
    {"id": "probe", "name": "Probe", "components": [{"kind": "InspectorProbe", "count": 3, "speed": 2, "target": "other",
      "label": "sign", "response": [[0, 0], [1, 2]], "stops": [{"at": 1, "name": "praça"}]}]},
    {"id": "sign", "name": "Sign", "components": [{"kind": "TextLabel", "text": "oi"}]},
    {"id": "other", "name": "Other", "active": false, "children": [{"id": "deep", "name": "Deep"}]}]},
  {"id": "second", "name": "Second", "components": [{"kind": "InspectorProbe", "count": 9, "speed": 0.5}]}],
 "templates": [{"id": "tpl", "name": "Template", "components": [{"kind": "InspectorProbe", "count": 1}]}]})";

// Binary mode keeps line ends as they are, so two results are equal only when the files are, byte
// for byte.
std::string readBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class InspectorTest : public EngineFixture {
protected:
    // The kind has to be registered before the scene that names it is loaded. The file and the
    // loaded scene come from the same text, so a save starts from a file that matches the running
    // objects.
    InspectorTest() {
        ComponentRegistry::global().add<InspectorProbe>("InspectorProbe");
        // The process id keeps test processes running side by side out of each other's folders.
        dir = std::filesystem::temp_directory_path() / ("vilarejo-inspector-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        file = dir / "probe.json";
        // The stream is a temporary that closes at the end of this statement, so the text is in
        // the file before anything reads it.
        std::ofstream(file, std::ios::binary) << Scene;
        loadScene("probe", Scene);
    }
    ~InspectorTest() override { std::filesystem::remove_all(dir); }

    // Looks the component up on every call. A test that loads the scene again gets the new object
    // this way, where a kept reference would point to the old one.
    InspectorProbe& probe() { return component<InspectorProbe>("Root/Probe"); }

    std::filesystem::path dir;
    std::filesystem::path file;
    InspectorModel model;
};

TEST_F(InspectorTest, TheTreeListsEveryObjectDepthFirstWithItsPathAndActivity) {
    std::vector<std::string> rows;
    // Each row is indented two spaces per level and carries a mark for each flag. "Other" is both
    // inactive and off; "Deep" is inactive only through its parent, so it has no "(off)".
    for (const InspectorNode& n : InspectorModel::tree(*engine))
        rows.push_back(std::string(size_t(n.depth) * 2, ' ') + n.path + (n.activeInHierarchy ? "" : " (inactive)") +
                       (n.activeSelf ? "" : " (off)") + (n.isTemplate ? " (template)" : "") + (n.hasChildren ? " +" : ""));
    // The template comes after the scene's own objects and counts as inactive although it is not
    // switched off itself.
    EXPECT_THAT(rows, ElementsAre("Root +", "  Root/Probe", "  Root/Sign", "  Root/Other (inactive) (off) +",
                                  "    Root/Other/Deep (inactive)", "Second", "Template (inactive) (template)"));

    const std::vector<InspectorComponent> cs = InspectorModel::components(object("Root/Probe"));
    ASSERT_EQ(cs.size(), 1u);
    EXPECT_EQ(cs[0].kind, "InspectorProbe");
    std::vector<std::string> names;
    for (const InspectorField& f : cs[0].fields) names.push_back(f.name + (f.editable ? "" : " (shown)"));
    // Records can be edited, unlike curves and references: "stops" has no "(shown)".
    EXPECT_THAT(names, ElementsAre("count", "speed", "on", "caption", "offset", "tint", "response (shown)", "target (shown)",
                                   "label (shown)", "values", "stops"));
}

TEST_F(InspectorTest, FieldsReadAndChangeAsTheSceneFileWritesThemAndBadValuesChangeNothing) {
    // References, curves and records read as what they hold.
    EXPECT_EQ(InspectorModel::fieldText(probe(), "target"), "Root/Other");
    // A reference to a component names its kind after the path; one to an object, as above, is the
    // path alone.
    EXPECT_EQ(InspectorModel::fieldText(probe(), "label"), "Root/Sign (TextLabel)");
    EXPECT_EQ(InspectorModel::fieldText(probe(), "response"), "2 keys (0, 0) (1, 2)");
    // Floats read with a point even when whole: the file's 1 comes back as 1.0.
    EXPECT_EQ(InspectorModel::fieldText(probe(), "stops"), R"([{"at":1.0,"name":"praça"}])");
    // An unknown field gives no value at all, which differs from a field whose text is empty.
    EXPECT_EQ(InspectorModel::fieldText(probe(), "nothing"), std::nullopt);

    struct Case {
        const char* field;
        const char* typed;
        const char* reads;  // after the change; null when it is refused
        const char* problem;
    };
    // The cases run in order on one probe and build on each other: speed is 2.5 by the time "-1"
    // is refused, so 2.5 is what must remain. Typed text has to be a single JSON value; `1,
    // "speed": 9` would be a value and a second member, and is refused as a whole.
    const Case cases[] = {
        {"count", "7", "7", nullptr},
        {"speed", "2.5", "2.5", nullptr},
        {"on", "false", "false", nullptr},
        {"caption", "Olá, \"mundo\"", "Olá, \"mundo\"", nullptr},
        {"offset", "[1, 2.5, -3]", "[1.0,2.5,-3.0]", nullptr},
        {"tint", "[1, 0, 0.5, 1]", "[1.0,0.0,0.5,1.0]", nullptr},
        {"values", "[4, 5, 6]", "[4.0,5.0,6.0]", nullptr},
        {"stops", R"([{"at": 2, "name": "posto"}])", R"([{"at":2.0,"name":"posto"}])", nullptr},
        {"count", "2.5", nullptr, "Root/Probe: InspectorProbe.count: must be a whole number"},
        {"count", "\"many\"", nullptr, "InspectorProbe.count: must be a whole number (32-bit), not a string"},
        {"count", "1, \"speed\": 9", nullptr, "is not a value as a scene file writes it"},
        {"speed", "-1", nullptr, "InspectorProbe.speed: must not be negative"},
        {"speed", "fast", nullptr, "is not a value as a scene file writes it"},
        {"on", "1", nullptr, "InspectorProbe.on: must be true or false"},
        {"offset", "[1, 2]", nullptr, "InspectorProbe.offset: must be an array of three numbers"},
        {"values", "[1]", nullptr, "InspectorProbe.values: has 1 entries; at least 2 are needed"},
        {"stops", R"([{"at": 1}])", nullptr, "InspectorProbe.stops[0].name: is required but missing"},
        {"target", "\"sign\"", nullptr, "is only shown here"},
        {"response", "[[0, 1]]", nullptr, "is only shown here"},
        {"colour", "1", nullptr, "is not a field of InspectorProbe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " = " + c.typed);
        // Kept as an optional, so that for the unknown field "colour" no value before is compared
        // with no value after.
        const std::optional<std::string> before = InspectorModel::fieldText(probe(), c.field);
        const std::string problem = model.setFromText(probe(), c.field, c.typed);
        if (c.reads) {
            EXPECT_EQ(problem, "");
            EXPECT_EQ(InspectorModel::fieldText(probe(), c.field), c.reads);
        } else {
            EXPECT_THAT(problem, HasSubstr(c.problem));
            EXPECT_EQ(InspectorModel::fieldText(probe(), c.field), before);
        }
    }
    // A text field takes what is typed as it is; the same value in the file's own form also works.
    EXPECT_EQ(model.setFromJson(probe(), "caption", R"("tchau")"), "");
    EXPECT_EQ(probe().caption, "tchau");
    EXPECT_EQ(probe().speed, 2.5f);
    // The accepted cases cover eight different fields, caption was then set a second time, and the
    // refused changes added nothing.
    EXPECT_EQ(model.pending().size(), 8u);  // one per field changed, however often
}

TEST_F(InspectorTest, AChangeActsOnTheNextFrameAndLeavesTheSceneFileAsItWas) {
    const std::string bytes = readBytes(file);
    frames(1);
    // The probe starts at z = 0 and has moved for one frame at the file's speed of 2.
    const float z0 = object("Root/Probe").position().z;
    EXPECT_NEAR(z0, 2 * frameTime, 1e-5);

    EXPECT_EQ(model.setFromText(probe(), "speed", "10"), "");
    EXPECT_EQ(model.setFromText(probe(), "caption", "Bem-vindo"), "");
    frames(1);
    // Measured from z0, so only the frame after the change counts.
    EXPECT_NEAR(object("Root/Probe").position().z - z0, 10 * frameTime, 1e-5);
    EXPECT_EQ(component<TextLabel>("Root/Sign").text, "Bem-vindo");
    EXPECT_EQ(readBytes(file), bytes);
    // Pending changes are listed in the order they were made.
    EXPECT_THAT(model.pending(), ElementsAre("Root/Probe: InspectorProbe.speed", "Root/Probe: InspectorProbe.caption"));

    // Loading the scene again ends the changes: they belonged to objects that are gone.
    ASSERT_TRUE(engine->loadSceneNow("probe"));
    // The model keeps its list across a scene load until prune drops the entries whose objects no
    // longer exist.
    model.prune(*engine);
    EXPECT_FALSE(model.hasPending());
    EXPECT_EQ(probe().speed, 2);
}

TEST_F(InspectorTest, SavingWritesTheChangedFieldsAndTheSceneReloadsWithThem) {
    // A change on an object made while playing has no place in the file.
    SceneObject& made = engine->createObject("Made");
    // This component exists only in the running game, so the save below has nowhere to write its
    // change.
    InspectorProbe& loose = made.addComponent<InspectorProbe>();
    EXPECT_EQ(model.setFromText(probe(), "speed", "4.25"), "");
    EXPECT_EQ(model.setFromText(probe(), "caption", "Olá"), "");
    EXPECT_EQ(model.setFromText(component<TextLabel>("Root/Sign"), "text", "placa"), "");
    EXPECT_EQ(model.setFromText(loose, "count", "5"), "");
    // The game changing a field itself is not the designer's change: it is not saved.
    component<InspectorProbe>("Second").speed = 7;

    std::vector<std::string> messages;
    // The save succeeds although one of the four changes has no place in the file: the other three
    // are written and the messages tell of both.
    ASSERT_TRUE(model.save(*engine, file, messages)) << ::testing::PrintToString(messages);
    EXPECT_THAT(messages,
                ElementsAre(HasSubstr("Made: InspectorProbe.count: the object was made while playing"), HasSubstr("saved 3 fields to")));
    // Written changes leave the list; the one that could not be saved stays.
    EXPECT_THAT(model.pending(), ElementsAre("Made: InspectorProbe.count"));

    std::vector<std::string> errors;
    const auto saved = SceneLoader::readFile(file, errors);
    ASSERT_TRUE(saved) << ::testing::PrintToString(errors);
    const std::string text = readBytes(file);
    EXPECT_THAT(text, HasSubstr("\"speed\": 4.25"));
    // The second probe keeps the file's 0.5 although it runs at 7 by now, since only changes made
    // through the model are written.
    EXPECT_THAT(text, HasSubstr("\"speed\": 0.5"));
    EXPECT_THAT(text, HasSubstr("\"praça\""));
    loadScene("probe2", text);
    EXPECT_EQ(probe().speed, 4.25f);
    EXPECT_EQ(probe().caption, "Olá");
    // A field nobody changed comes back with its old value.
    EXPECT_EQ(probe().count, 3);
    EXPECT_EQ(component<TextLabel>("Root/Sign").text, "placa");
    EXPECT_EQ(component<InspectorProbe>("Second").speed, 0.5f);

    // A file that no longer holds the component is left as it was, with the reason.
    const std::string other = R"({"objects": [{"id": "probe", "name": "Probe"}]})";
    std::ofstream(file, std::ios::binary | std::ios::trunc) << other;
    ASSERT_EQ(model.setFromText(probe(), "speed", "3"), "");
    messages.clear();
    EXPECT_FALSE(model.save(*engine, file, messages));
    // The object is named by its id in the file, "probe", not by its path "Root/Probe".
    EXPECT_THAT(messages, testing::Contains(HasSubstr("probe: InspectorProbe.speed: the file holds no such component")));
    EXPECT_EQ(readBytes(file), other);
    // So is one changed into something no scene can be, nested too deep to write back safely.
    const std::string deep = R"({"objects": [], "comment": )" + std::string(100000, '[') + std::string(100000, ']') + "}";
    std::ofstream(file, std::ios::binary | std::ios::trunc) << deep;
    // Emptied again, so that the check below cannot be met by a message from the save before.
    messages.clear();
    EXPECT_FALSE(model.save(*engine, file, messages));
    // The brackets balance, so depth is the only thing wrong with the text. The message cuts the
    // path off after four levels instead of spelling out thousands.
    EXPECT_THAT(messages,
                testing::Contains(HasSubstr("is not valid JSON, so it was left as it was: comment[0][0][0][0]...: nests deeper")));
    EXPECT_EQ(readBytes(file), deep);
}

TEST_F(InspectorTest, InTheShowroomTheMoneyColourChangesLiveAndSavingChangesOnlyItsLines) {
    const std::filesystem::path source = std::filesystem::path(VILAREJO_SOURCE_DIR) / "scenes" / "showroom.json";
    const std::filesystem::path copy = dir / "showroom.json";
    // The test saves to this copy; the scene in the source tree is only read.
    std::filesystem::copy_file(source, copy);
    const std::string bytes = readBytes(copy);
    loadScene("showroom", bytes);
    // Every field of every object reads without trouble.
    for (const InspectorNode& n : InspectorModel::tree(*engine))
        for (const InspectorComponent& c : InspectorModel::components(*n.object.get()))
            for (const InspectorField& f : c.fields) EXPECT_FALSE(f.editable && f.text.empty() && f.kind != FieldKind::String) << n.path;

    SceneObject* money = engine->findById("money");
    ASSERT_NE(money, nullptr);
    // Found by its kind's name and held as a plain Component, which is all the model needs to set
    // a field.
    Component* dinheiro = money->getComponentByKind("Dinheiro");
    ASSERT_NE(dinheiro, nullptr);
    EXPECT_EQ(model.setFromJson(*dinheiro, "cordodinheiro", "[0, 1, 0, 1]"), "");
    // The component hands its colour to the label while a frame runs, so the label is checked only
    // after one.
    frames(1);
    EXPECT_EQ(money->getComponent<TextLabel>()->color, Color(0, 1, 0, 1));
    EXPECT_EQ(readBytes(copy), bytes);

    std::vector<std::string> messages;
    ASSERT_TRUE(model.save(*engine, copy, messages)) << ::testing::PrintToString(messages);
    // The file keeps its form: only that colour's line differs, its whole numbers still without
    // a point.
    const std::string saved = readBytes(copy);
    // The loop below pairs lines by position and stops at the shorter text, so an added or missing
    // line has to be caught here.
    EXPECT_EQ(std::count(saved.begin(), saved.end(), '\n'), std::count(bytes.begin(), bytes.end(), '\n'));
    std::istringstream before(bytes), after(saved);
    std::vector<std::string> changed;
    // Cuts leading spaces only. The line must hold something else: on a blank one
    // find_first_not_of returns npos and substr throws. It is called only for lines that differ.
    const auto trim = [](const std::string& t) { return t.substr(t.find_first_not_of(' ')); };
    for (std::string a, b; std::getline(before, a) && std::getline(after, b);)
        if (a != b) changed.push_back(trim(a) + " -> " + trim(b));
    // The colour is written as [0, 1, 0, 1], in the style the file already had, not with the
    // points that fieldText shows.
    EXPECT_THAT(changed, ElementsAre(R"("cordodinheiro": [1, 1, 1, 1], -> "cordodinheiro": [0, 1, 0, 1],)"));
}

TEST_F(InspectorTest, ItsWindowsDrawHeadlessAndTheSaveButtonsActionWritesTheFile) {
    // The context comes first, because GetIO and every other ImGui call work on the current one.
    ImGuiContext* context = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // Without this ImGui would keep its window layout in an ini file in the working directory.
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(1280, 720);
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    // No renderer is attached to build the font atlas, and NewFrame needs it built. Asking for the
    // pixels builds it; the pixels themselves are not used.
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);

    // The inspector has a model of its own, so the changes here go through inspector.model() and
    // not the fixture's `model`.
    Inspector inspector;
    // Tells the inspector which file a loaded scene came from; the scene here was loaded as
    // "probe".
    inspector.setSceneFiles([&](const std::string& scene) -> std::optional<std::filesystem::path> {
        if (scene == "probe") return file;
        return std::nullopt;
    });
    inspector.toggle();
    inspector.select(object("Root/Probe").ref());
    EXPECT_EQ(inspector.model().setFromText(probe(), "speed", "6"), "");
    // Several frames, since ImGui may need a window's first frame just to measure its contents.
    for (int frame = 0; frame < 3; ++frame) {
        // ImGui expects a time step above zero on every frame after the first.
        io.DeltaTime = 1.0f / 60;
        ImGui::NewFrame();
        inspector.draw(*engine);
        ImGui::Render();
    }
    // The draw data belongs to the context, so it is read before the context is destroyed.
    EXPECT_GT(ImGui::GetDrawData()->TotalVtxCount, 0);
    ImGui::DestroyContext(context);

    // Saving is called directly and needs no ImGui context; the path comes from the function given
    // to setSceneFiles.
    EXPECT_TRUE(inspector.save(*engine));
    EXPECT_THAT(readBytes(file), HasSubstr("\"speed\": 6"));
    EXPECT_FALSE(inspector.model().hasPending());
}

}  // namespace

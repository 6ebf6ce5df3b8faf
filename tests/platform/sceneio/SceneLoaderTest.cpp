// Scene files: validation with every problem listed at once, and building every property.
#include "platform/sceneio/SceneLoader.h"

#include "platform/core/Binding.h"
#include "platform/render/Text3D.h"
#include "platform/ui/TextLabel.h"
#include "support/EngineFixture.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAreArray;

// A kind with a field of every sort, operations of every argument sort, and its own check.
class Gauge : public Component {
public:
    // The one field describe leaves required. A component giving only its kind is reported for
    // this field alone, while the other fields keep the defaults set here. Those defaults also
    // satisfy the kind's own check, so an absent field doesn't bring a second complaint.
    int count = 0;
    float speed = 1;
    bool loud = false;
    std::string mode = "idle";
    Vec3 offset{0, 0, 0};
    Color tint;
    Curve response;
    // An ObjectRef holds an object, the Ref<TextLabel> fields below a component on one. Both are
    // written as an object id in the scene, but a label must also find a TextLabel on that object,
    // which gives the loader a second way to refuse it.
    ObjectRef target;
    std::vector<ObjectRef> points;
    Ref<TextLabel> label;
    std::vector<Ref<TextLabel>> labels;
    std::vector<Binding> onDone;

    // The operations take in turn nothing, an int, a float, a string and an object, so a binding's
    // "arg" can be tested against each sort, including an argument given where none is taken.
    void ping() {}
    void setCount(int n) { count = n; }
    void setSpeed(float v) { speed = v; }
    void setMode(const std::string& m) { mode = m; }
    void aim(ObjectRef o) { target = o; }

    // Ties the JSON keys and the operation names to the members. The loader knows a Gauge only
    // through what is listed here: a key outside this list, such as "colour", is an error, apart
    // from those common to components such as "enabled".
    static void describe(ComponentType<Gauge>& type) {
        type.field("count", &Gauge::count);
        type.field("speed", &Gauge::speed).setOptional();
        type.field("loud", &Gauge::loud).setOptional();
        type.field("mode", &Gauge::mode).setOptional();
        type.field("offset", &Gauge::offset).setOptional();
        type.field("tint", &Gauge::tint).setOptional();
        type.field("response", &Gauge::response).setOptional();
        type.field("target", &Gauge::target).setOptional();
        // The minimum counts only when the key is present: a gauge without "points" loads, one
        // with a single entry is refused.
        type.field("points", &Gauge::points).setOptional().atLeast(2);
        type.field("label", &Gauge::label).setOptional();
        type.field("labels", &Gauge::labels).setOptional();
        type.field("onDone", &Gauge::onDone).setOptional();
        type.operation("Ping", &Gauge::ping);
        type.operation("SetCount", &Gauge::setCount);
        type.operation("SetSpeed", &Gauge::setSpeed);
        type.operation("SetMode", &Gauge::setMode);
        type.operation("Aim", &Gauge::aim);
        // Runs on the filled-in component and can report several problems at once: count -1 with
        // mode "sprint" gives two lines. The field is named bare here, and reaches the message
        // with the kind in front, as LoaderGauge.count.
        type.check([](const Gauge& g, std::vector<FieldProblem>& problems) {
            if (g.count < 0) problems.push_back({"count", "must not be negative"});
            if (g.mode != "idle" && g.mode != "run") problems.push_back({"mode", "must be \"idle\" or \"run\", not \"" + g.mode + "\""});
        });
    }
};

class SceneLoaderTest : public EngineFixture {
protected:
    // The name given here is the "kind" that scenes write and that messages repeat. The test
    // framework builds a new fixture for each test, so the same name is added to the global
    // registry again when several tests share a process.
    SceneLoaderTest() { ComponentRegistry::global().add<Gauge>("LoaderGauge"); }
};

TEST_F(SceneLoaderTest, EveryProblemIsListedAtOnceEachOnOneLine) {
    // Each fault sits on an object named after it, so a message can be traced to its cause.
    // "plain" is sound and has no components, which makes it the target for references that need
    // one. "calls" lies under a parent to show that messages give the whole path, Parent/Calls.
    const std::string scene = R"({"objects": [
        {"id": "plain", "name": "Plain"},
        {"id": "missing", "name": "Missing", "components": [{"kind": "LoaderGauge"}]},
        {"id": "short", "name": "Short", "components": [{"kind": "LoaderGauge", "count": 1, "points": ["plain"]}]},
        {"id": "dangling", "name": "Dangling", "components": [{"kind": "LoaderGauge", "count": 1, "target": "nowhere"}]},
        {"id": "wrong", "name": "Wrong", "components": [{"kind": "LoaderGauge", "count": "three", "speed": true}]},
        {"id": "typo", "name": "Typo", "components": [{"kind": "LoaderGauge", "count": 1, "colour": [1, 0, 0]}]},
        {"id": "mystery", "name": "Mystery", "components": [{"kind": "NoSuchKind"}]},
        {"id": "dup", "name": "Dup1"},
        {"id": "dup", "name": "Dup2"},
        {"id": "nolabel", "name": "NoLabel", "components": [{"kind": "LoaderGauge", "count": 1, "label": "plain"}]},
        {"id": "parent", "name": "Parent", "children": [
            {"id": "calls", "name": "Calls", "components": [{"kind": "LoaderGauge", "count": 1, "onDone": [
                {"target": "calls", "call": "LoaderGauge.Nope"},
                {"target": "calls", "call": "LoaderGauge.SetCount", "arg": "x"},
                {"target": "calls", "call": "LoaderGauge.Ping", "arg": 1},
                {"target": "plain", "call": "LoaderGauge.Ping"}]}]}]},
        {"id": "checked", "name": "Checked", "components": [{"kind": "LoaderGauge", "count": -1, "mode": "sprint"}]}]})";
    // The parts of one message line, kept apart so the table below reads as object, place and
    // complaint.
    struct Problem {
        const char* path;
        const char* field;
        const char* what;
    };
    // List entries are named by their index from 0, and ".arg" is added only when the argument
    // itself is at fault: onDone[3] fails on its target, so its message stops at the binding.
    const Problem problems[] = {
        {"Missing", "LoaderGauge.count", "is required but missing"},
        {"Short", "LoaderGauge.points", "has 1 entries; at least 2 are needed"},
        {"Dangling", "LoaderGauge.target", "refers to \"nowhere\", which is no object of this scene"},
        {"Wrong", "LoaderGauge.count", "must be a whole number (32-bit), not a string"},
        {"Wrong", "LoaderGauge.speed", "must be a number, not a boolean"},
        {"Typo", "LoaderGauge.colour", "is not a field of LoaderGauge"},
        {"Mystery", "NoSuchKind", "is not a known component kind"},
        {"Dup2", "id", "\"dup\" is already the id of Dup1"},
        {"NoLabel", "LoaderGauge.label", "refers to Plain, which has no TextLabel"},
        {"Parent/Calls", "LoaderGauge.onDone[0]", "LoaderGauge has no operation Nope"},
        {"Parent/Calls", "LoaderGauge.onDone[1].arg", "LoaderGauge.SetCount takes an int argument"},
        {"Parent/Calls", "LoaderGauge.onDone[2].arg", "LoaderGauge.Ping takes no argument"},
        {"Parent/Calls", "LoaderGauge.onDone[3]", "Plain has no LoaderGauge"},
        {"Checked", "LoaderGauge.count", "must not be negative"},
        {"Checked", "LoaderGauge.mode", "must be \"idle\" or \"run\", not \"sprint\""},
    };
    std::vector<std::string> expected;
    // The second row becomes "test: Short: LoaderGauge.points: has 1 entries; at least 2 are
    // needed". The leading "test" stands where a file's path stands when a scene is read from
    // disk.
    for (const Problem& p : problems) expected.push_back(std::string("test: ") + p.path + ": " + p.field + ": " + p.what);
    // Order is free but the match is exact, so a missing line fails and so does an extra one. A
    // fault must not set off further errors elsewhere, such as a second complaint about a field
    // whose value was already refused.
    EXPECT_THAT(sceneErrors(scene), UnorderedElementsAreArray(expected));
}

TEST_F(SceneLoaderTest, MalformedScenesAreRefusedWithAReasonNeverACrash) {
    // The reason is only a part of the expected line, since some messages go on to list what would
    // be accepted.
    struct Case {
        const char* text;
        const char* reason;
    };
    // The cases run from the file as a whole down to single fields. A ring of parents is blamed on
    // the link that closes it: when a names b and then b names a, the error is B's; when b is
    // already a's child, it is A's. The two large counts fail differently inside a parser:
    // 10000000000 passes 2147483647 but fits 64 bits, while 18446744073709551615 fits only an
    // unsigned 64-bit number, so a careless narrowing could turn it into -1.
    const Case cases[] = {
        {R"({"objects": [)", "is not valid JSON"},
        {R"([])", "a scene file is a JSON object"},
        {R"({"objects": 5})", "objects: must be an array of objects"},
        {R"({"objects": [], "extra": 1})", "extra: is not a property of a scene"},
        {R"({"scene": 5, "objects": []})", "scene: must be a string"},
        {R"({"buildIndex": -1, "objects": []})", "buildIndex: must be a whole number from 0"},
        {R"({"objects": [5]})", "an object must be a JSON object, not an integer"},
        {R"({"objects": [{"name": "A"}]})", "A: id: every object needs a non-empty string id"},
        {R"({"objects": [{"id": "a"}]})", "name: every object needs a string name"},
        {R"({"objects": [{"id": "a", "name": "A", "colour": 1}]})", "A: colour: is not a property of an object"},
        {R"({"objects": [{"id": "a", "name": "A", "children": 3}]})", "A: children: must be an array of objects"},
        {R"({"objects": [{"id": "a", "name": "A", "components": {}}]})", "A: components: must be an array"},
        {R"({"objects": [{"id": "a", "name": "A", "components": [7]}]})", "A: components[0]: a component must be a JSON object"},
        {R"({"objects": [{"id": "a", "name": "A", "components": [{"kind": 3}]}]})", "A: components[0]: needs a string \"kind\""},
        {R"({"objects": [{"id": "a", "name": "A", "position": [1, 2]}]})", "A: position: must be an array of three numbers"},
        {R"({"objects": [{"id": "a", "name": "A", "rotation": "up"}]})", "A: rotation: must be an array of three numbers"},
        {R"({"objects": [{"id": "a", "name": "A", "layer": 40}]})", "A: layer: must be an integer from 0 to 31"},
        {R"({"objects": [{"id": "a", "name": "A", "active": 1}]})", "A: active: must be true or false"},
        {R"({"objects": [{"id": "a", "name": "A", "parent": "b"}]})", "A: parent: names no object of this scene"},
        {R"({"objects": [{"id": "a", "name": "A", "parent": "a"}]})", "A: parent: makes the object its own ancestor"},
        {R"({"objects": [{"id": "a", "name": "A", "parent": "b"}, {"id": "b", "name": "B", "parent": "a"}]})",
         "B: parent: makes the object its own ancestor"},
        {R"({"objects": [{"id": "a", "name": "A", "parent": "b", "children": [{"id": "b", "name": "B"}]}]})",
         "A: parent: makes the object its own ancestor"},
        {R"({"objects": [{"id": "a", "name": "A", "children": [{"id": "b", "name": "B"}]}, {"id": "c", "name": "C", "parent": "b"}],
             "templates": [{"id": "t", "name": "T", "parent": "a"}]})",
         "T: parent: a scene object and a template cannot be parent and child"},
        {R"({"objects": [{"id": "a", "name": "A", "components": [{"kind": "LoaderGauge", "count": 10000000000}]}]})",
         "A: LoaderGauge.count: must be a whole number (32-bit)"},
        {R"({"objects": [{"id": "a", "name": "A", "components": [{"kind": "LoaderGauge", "count": 18446744073709551615}]}]})",
         "A: LoaderGauge.count: must be a whole number (32-bit)"},
        {R"({"objects": [{"id": "a", "name": "A", "components": [{"kind": "LoaderGauge", "count": 2.5}]}]})",
         "A: LoaderGauge.count: must be a whole number (32-bit), not a number"},
        {R"({"objects": [{"id": "a", "name": "A", "components": [{"kind": "LoaderGauge", "count": 1, "enabled": "yes"}]}]})",
         "A: LoaderGauge.enabled: must be true or false"},
        {R"({"objects": [{"id": "a", "name": "A", "components": [{"kind": "LoaderGauge", "count": 1, "tint": [1, 0]}]}]})",
         "A: LoaderGauge.tint: must be a colour"},
        {R"({"objects": [{"id": "a", "name": "A", "components": [{"kind": "LoaderGauge", "count": 1, "response": [[0, 1, 2]]}]}]})",
         "A: LoaderGauge.response: each key must be [time, value]"},
        {R"({"objects": [{"id": "a", "name": "A", "components": [{"kind": "LoaderGauge", "count": 1, "points": "a"}]}]})",
         "A: LoaderGauge.points: must be an array, not a string"},
        {R"({"objects": [{"id": "a", "name": "A", "components": [{"kind": "LoaderGauge", "count": 1, "points": ["a", 4]}]}]})",
         "A: LoaderGauge.points[1]: must name an object id, not an integer"},
        {R"({"objects": [{"id": "a", "name": "A", "components": [{"kind": "LoaderGauge", "count": 1, "label": {"component": "TextLabel"}}]}]})",
         "A: LoaderGauge.label: a component reference needs \"object\""},
        {R"({"objects": [{"id": "a", "name": "A", "components": [{"kind": "LoaderGauge", "count": 1, "onDone": [{"target": "a"}]}]}]})",
         "A: LoaderGauge.onDone[0]: a binding is"},
        {R"({"objects": [{"id": "a", "name": "A", "components": [{"kind": "LoaderGauge", "count": 1, "onDone": [{"target": "a", "call": "Ping"}]}]}]})",
         "A: LoaderGauge.onDone[0]: \"Ping\" must be written Component.operation"},
        {R"({"objects": [{"id": "a", "name": "A", "components": [{"kind": "LoaderGauge", "count": 1,
             "onDone": [{"target": "a", "call": "LoaderGauge.Aim", "arg": "nowhere"}]}]}]})",
         "A: LoaderGauge.onDone[0].arg: refers to \"nowhere\""},
        // A kind's own check sees the materials before they are known to be sound.
        {R"({"materials": {"m": {"floats": "Standard", "color": 1, "shader": 2, "mainTexture": []}, "n": 3},
             "objects": [{"id": "a", "name": "A", "components": [{"kind": "LoaderGauge", "count": 1}]}]})",
         "materials.m.floats: must be an object of numbers"},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> errors = sceneErrors(c.text);
        // An accepted scene has no lines to search, so it gets its own message. The failure is not
        // fatal, and the remaining cases still run.
        if (errors.empty()) {
            ADD_FAILURE() << c.text << "\n  was accepted; it should say: " << c.reason;
            continue;
        }
        bool found = false;
        for (const std::string& e : errors) {
            // With a start position of 0, rfind can match only at the beginning, so this asks for
            // a prefix and not for "test: " somewhere in the line.
            EXPECT_EQ(e.rfind("test: ", 0), 0u) << e;
            // Several messages are printed one under the other, so a line break inside one would
            // make it look like two.
            EXPECT_EQ(e.find('\n'), std::string::npos) << e;
            // One matching line is enough. Other errors may stand beside it, as in the materials
            // case, which holds several faults.
            found = found || e.find(c.reason) != std::string::npos;
        }
        EXPECT_TRUE(found) << c.text << "\n  should say: " << c.reason << "\n  says: " << ::testing::PrintToString(errors);
    }
}

TEST_F(SceneLoaderTest, TheFormatVersionIsReadAndANewerOrMistypedOneIsTheOnlyError) {
    // Files without a version are of the first layout, as every file written before versions was.
    for (const char* text : {R"({"objects": [{"id": "a", "name": "A"}]})", R"({"format": 1, "objects": [{"id": "a", "name": "A"}]})"})
        EXPECT_THAT(sceneErrors(text), IsEmpty()) << text;
    // The format is JSON source pasted in as it stands, so "\"1\"" is a string in the file and
    // "1.0" a fraction, although both look like version 1.
    struct Case {
        const char* format;
        const char* error;
    };
    // 18446744073709551615 is the largest unsigned 64-bit number. Read as a signed one it would
    // become -1 and get the wrong message, so its digits must come back unchanged.
    const Case cases[] = {
        {"2", "is version 2, newer than this game reads (up to 1)"},
        {"18446744073709551615", "is version 18446744073709551615, newer than this game reads (up to 1)"},
        {"0", "is 0, which is no version (versions count from 1)"},
        {"-1", "is -1, which is no version (versions count from 1)"},
        {"1.0", "must be a whole number, the version of the scene file's layout, not a number"},
        {"\"1\"", "must be a whole number, the version of the scene file's layout, not a string"},
        {"null", "must be a whole number, the version of the scene file's layout, not null"},
    };
    for (const Case& c : cases) {
        // What a file of another layout says beyond its version would only be noise.
        const std::string text = std::string(R"({"format": )") + c.format + R"(, "objects": 5, "extra": true})";
        // The text also has "objects" as a number and an unknown key, each an error in a scene of
        // a known version. Exactly one line shows that reading stopped at the version.
        EXPECT_THAT(sceneErrors(text), ElementsAre(std::string("test: (scene): format: ") + c.error)) << text;
    }
    // Which of two versions would hold is the library's guess: a key given twice is refused.
    EXPECT_THAT(sceneErrors(R"({"format": 2, "format": 1, "objects": [{"id": "a", "name": "A"}]})"),
                ElementsAre("test: (file): is not valid JSON: format: is given twice"));
    // The same holds deep in the file, where the message gives the place by index. It is an error
    // of the file and not of an object, because the text is refused before any object is built
    // from it.
    EXPECT_THAT(sceneErrors(R"({"objects": [{"id": "a", "name": "A", "name": "B"}]})"),
                ElementsAre("test: (file): is not valid JSON: objects[0].name: is given twice"));
}

TEST_F(SceneLoaderTest, NumbersBeyondTheirRangeAreErrorsNamingTheObjectAndField) {
    // Wraps the given fields in a gauge that is the second component of a child object. A correct
    // message must therefore find the path A/B and the right kind past a neighbour.
    const auto gauge = [](const std::string& fields) {
        return R"({"objects": [{"id": "a", "name": "A", "children": [{"id": "b", "name": "B", "components": [{"kind": "Text3D"},
            {"kind": "LoaderGauge", "count": 1, )" +
               fields + "}]}]}]}";
    };
    // These are strings and not pointers because gauge returns a temporary, which would be gone
    // before the loop reads it.
    struct Case {
        std::string text;
        std::string error;
    };
    // The two limits lie far apart. A double ends near 1.8e308, so 1e309 and 1e400 cannot be held
    // at all; a float ends near 3.4028e38, so 1e39 and -3.5e38 parse well and are caught only when
    // the field's type is known. That is why the first group has one common message, and the
    // second the message of each field.
    const Case cases[] = {
        // beyond a double: the parser cannot hold the number at all
        {gauge(R"("speed": 1e400)"), "test: A/B: LoaderGauge.speed: is a number beyond the range of numbers"},
        {gauge(R"("offset": [0, -1e309, 0])"), "test: A/B: LoaderGauge.offset[1]: is a number beyond the range of numbers"},
        {gauge(R"("onDone": [{"target": "b", "call": "LoaderGauge.SetSpeed", "arg": 1e999}])"),
         "test: A/B: LoaderGauge.onDone[0].arg: is a number beyond the range of numbers"},
        {R"({"objects": [{"id": "a", "name": "A", "position": [1e400, 0, 0]}]})",
         "test: A: position[0]: is a number beyond the range of numbers"},
        {R"({"objects": [], "buildIndex": 1e400})", "test: (scene): buildIndex: is a number beyond the range of numbers"},
        // beyond a float: it would turn into an infinity
        {gauge(R"("speed": 1e39)"), "test: A/B: LoaderGauge.speed: must be a number, not a number beyond the range of a float"},
        {gauge(R"("tint": [1, 0, 1e300])"), "test: A/B: LoaderGauge.tint: must be a colour"},
        {R"({"objects": [{"id": "a", "name": "A", "scale": [1, -3.5e38, 1]}]})", "test: A: scale: must be an array of three numbers"},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> errors = sceneErrors(c.text);
        ASSERT_FALSE(errors.empty()) << c.text;
        // Contains allows more lines beside the expected one; the text compared still covers the
        // source name, the path and the field.
        EXPECT_THAT(errors, testing::Contains(HasSubstr(c.error))) << c.text;
    }
    // The largest float is still a number.
    EXPECT_THAT(sceneErrors(gauge(R"("speed": 3.4e38, "offset": [-3.4e38, 0, 1e-45])")), IsEmpty());
}

TEST_F(SceneLoaderTest, DeepNestingIsRefusedWithAnErrorNeverAStackOverflow) {
    // Children nested far deeper than any scene needs: one error, read without recursion.
    constexpr int Depth = 100000;
    // Each step opens an object and its "children" array, so the text nests about 200000 deep.
    // Every bracket is closed again below, which leaves the depth as the only reason to refuse it.
    std::string deep = R"({"objects": [)";
    for (int i = 0; i < Depth; ++i) deep += R"({"id": "o)" + std::to_string(i) + R"(", "name": "N", "children": [)";
    for (int i = 0; i < Depth; ++i) deep += "]}";
    deep += "]}";
    const std::vector<std::string> errors = sceneErrors(deep);
    // Stops the test here if the list is empty, since the next line reads its first entry.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], HasSubstr("nests deeper than"));

    // Plain arrays nested deep, anywhere in the file, the same.
    EXPECT_THAT(sceneErrors(R"({"objects": [], "comment": )" + std::string(Depth, '[') + std::string(Depth, ']') + "}"),
                ElementsAre(HasSubstr("test: (file): is not valid JSON: comment")));

    // A chain of "parent" links is no nesting in the file, but every walk up the hierarchy
    // would cost its length: 128 levels of parents load, and the first object past them is named.
    const auto chain = [](int length) {
        // The first object has no parent and each later one names the one before it, so object i
        // lies i levels deep while the text itself stays flat.
        std::string text = R"({"objects": [{"id": "o0", "name": "N0"})";
        for (int i = 1; i < length; ++i)
            text += R"(, {"id": "o)" + std::to_string(i) + R"(", "name": "N)" + std::to_string(i) + R"(", "parent": "o)" +
                    std::to_string(i - 1) + R"("})";
        return text + "]}";
    };
    // 129 objects run from o0 to o128, and the deepest has exactly 128 levels above it.
    EXPECT_THAT(sceneErrors(chain(129)), IsEmpty());
    // Object 129 is the first one too deep. The 15870 after it are deeper still, yet one line is
    // expected, not one for each.
    EXPECT_THAT(sceneErrors(chain(16000)),
                ElementsAre("test: N129: parent: puts the object 129 levels deep; at most 128 levels of parents are allowed"));
}

TEST_F(SceneLoaderTest, ASceneChangeToANameTheLibraryCannotLoadIsRefusedAtLoad) {
    // The menu and the button share one object, so a binding with target "m" finds Menu there and
    // only its argument is in question.
    const auto menu = [](const std::string& binding) {
        return R"({"objects": [{"id": "m", "name": "M", "components": [{"kind": "Menu"}, {"kind": "Button", "onClick": [)" + binding +
               "]}]}]}";
    };
    EXPECT_THAT(sceneErrors(menu(R"({"target": "m", "call": "Menu.ChangeScene", "arg": "town-2"})")), IsEmpty());
    // The empty name is refused with the same words as the others, so an argument left blank in
    // the file is caught at load and not at the click.
    for (const char* bad : {"../secret", "scenes/menu", "menu.json", "two words", ""})
        EXPECT_THAT(sceneErrors(menu(std::string(R"({"target": "m", "call": "Menu.ChangeScene", "arg": ")") + bad + "\"}")),
                    ElementsAre(HasSubstr("test: M: Button.onClick[0].arg: \"" + std::string(bad) + "\" is not a plain scene name")))
            << bad;
    // A missing argument is checked as an empty name. With no "arg" in the file to point at, the
    // message names the binding itself.
    EXPECT_THAT(sceneErrors(menu(R"({"target": "m", "call": "Menu.ChangeScene"})")),
                ElementsAre(HasSubstr("test: M: Button.onClick[0]: Menu.ChangeScene: \"\" is not a plain scene name")));
}

TEST_F(SceneLoaderTest, ASceneBuildsWithEveryPropertyInPlace) {
    // "adopted" is listed at the top but names root as its parent, so it must be found under Root
    // afterwards. Kid carries two TextLabels, so that it matters which one a reference takes.
    loadScene("full", R"({"scene": "full", "buildIndex": 4, "comment": "every property", "objects": [
        {"id": "root", "name": "Root", "tag": "Base", "layer": 5, "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
         "children": [{"id": "kid", "name": "Kid", "position": [0, 0, 1], "components": [
             {"kind": "Text3D", "text": "first"}, {"kind": "TextLabel", "text": "one"}, {"kind": "TextLabel", "text": "two"}]}]},
        {"id": "adopted", "name": "Adopted", "parent": "root", "active": false},
        {"id": "g", "name": "Gauge", "components": [{"kind": "LoaderGauge", "enabled": false, "count": 3, "speed": 2.5, "loud": true,
            "mode": "run", "offset": [1, 0, -1], "tint": [0.5, 0.25, 1], "response": [[0, 0], [1, 2, 0.5, 0.5]], "target": "adopted",
            "points": ["root", "kid", "root"], "label": "kid", "labels": [{"object": "kid", "component": "TextLabel"}, "kid"],
            "onDone": [{"target": "g", "call": "LoaderGauge.SetSpeed", "arg": 4}, {"target": "g", "call": "LoaderGauge.Aim", "arg": "kid"}]}]}]})");
    SceneObject& root = object("Root");
    SceneObject& kid = object("Root/Kid");
    EXPECT_EQ(root.tag(), "Base");
    EXPECT_EQ(root.layer(), 5);
    // A quarter turn about y carries kid's (0, 0, 1) to (1, 0, 0), the scale makes it (2, 0, 0),
    // and root's (1, 2, 3) added gives (3, 2, 3).
    EXPECT_LT(glm::length(kid.position() - Vec3(3, 2, 3)), 1e-5f) << "one metre forward of a root turned right and scaled by 2";
    EXPECT_EQ(kid.lossyScale(), Vec3(2));
    SceneObject& adopted = object("Root/Adopted");
    EXPECT_FALSE(adopted.activeSelf());
    EXPECT_EQ(adopted.parentObject(), &root);

    const Gauge& g = component<Gauge>("Gauge");
    EXPECT_FALSE(g.enabled());
    EXPECT_EQ(g.count, 3);
    EXPECT_EQ(g.speed, 2.5f);
    EXPECT_TRUE(g.loud);
    EXPECT_EQ(g.mode, "run");
    EXPECT_EQ(g.offset, Vec3(1, 0, -1));
    // The scene gives three numbers, and the fourth, alpha, is filled in as 1.
    EXPECT_EQ(g.tint, (Color{0.5f, 0.25f, 1, 1}));
    // The first key has two numbers and the second four, and both forms load. Time 1 lies on the
    // second key, so the result is that key's value, 2.
    EXPECT_NEAR(g.response.evaluate(1), 2, 1e-6f);
    EXPECT_EQ(g.target.get(), &adopted);
    // The list keeps the file's order and its repeats: root stands in it twice.
    EXPECT_THAT(g.points, ElementsAre(root.ref(), kid.ref(), root.ref()));
    const std::vector<TextLabel*> kidLabels = kid.getComponents<TextLabel>();
    EXPECT_EQ(g.label.get(), kidLabels.at(0)) << "a plain reference takes the object's first component of the kind";
    ASSERT_EQ(g.labels.size(), 2u);
    // This entry was written as an object with "object" and "component", and it leads to the same
    // label as the plain id.
    EXPECT_EQ(g.labels[0].get(), kidLabels.at(0));
    ASSERT_EQ(g.onDone.size(), 2u);
    EXPECT_EQ(g.onDone[0].target.get(), &object("Gauge"));
    EXPECT_EQ(g.onDone[0].component, "LoaderGauge");
    EXPECT_EQ(g.onDone[0].operation, "SetSpeed");
    EXPECT_EQ(g.onDone[0].arg, OpArg(4.0f)) << "a whole number given to a float operation is a float";
    // The string "kid" has become a reference to the object, because Aim takes an object; for
    // SetMode it would have to stay text.
    EXPECT_EQ(g.onDone[1].arg, OpArg(kid.ref()));
    EXPECT_EQ(engine->sceneBuildIndex(), 4);
}

TEST_F(SceneLoaderTest, TheCommittedShowroomSceneLoadsWithoutAnError) {
    loadSceneFile("showroom");
    // Unknown keys and missing required fields are errors, so renaming a field that the showroom
    // uses shows up here until the scene is changed too.
    EXPECT_THAT(loggedErrors(), IsEmpty());
}

TEST_F(SceneLoaderTest, SceneNamesArePlainSoTheyCannotReachOutsideTheirFolders) {
    for (const char* name : {"showroom", "town-2", "menu_principal", "A1"}) EXPECT_TRUE(SceneLibrary::validName(name)) << name;
    // Beyond letters, digits, hyphen and underscore the samples show what is refused: nothing at
    // all, a slash, a dot, a space and an accented letter.
    for (const char* name : {"", "../showroom", "scenes/showroom", "show room", "showroom.json", "/etc/passwd", "caf\xc3\xa9"})
        EXPECT_FALSE(SceneLibrary::validName(name)) << name;

    const SceneLibrary library({std::filesystem::path(VILAREJO_SOURCE_DIR) / "scenes"});
    EXPECT_TRUE(library.pathOf("showroom").has_value());
    // This path leads back to a file that exists, so the refusal comes from the name and not from
    // a failed search. The next line is the opposite case: a valid name with no file behind it.
    EXPECT_FALSE(library.pathOf("../scenes/showroom").has_value());
    EXPECT_FALSE(library.pathOf("no-such-scene").has_value());
}

TEST_F(SceneLoaderTest, AFileIsNamedInItsErrorsAndItsNameIsTheSceneName) {
    // The process id keeps two runs at the same time from sharing a folder.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("vilarejo-loader-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // Each stream is a temporary, so the file is written out and closed by the end of its
    // statement, before anything reads it.
    std::ofstream(dir / "bad.json") << R"({"objects": [{"id": "a", "name": "A", "layer": 99}]})";
    std::ofstream(dir / "good.json") << R"({"objects": [{"id": "a", "name": "A"}]})";
    std::ofstream(dir / "huge.json") << R"({"objects": [{"id": "a", "name": "B", "scale": [1, 1e400, 1]}]})";
    std::vector<std::string> errors;
    EXPECT_FALSE(SceneLoader::readFile(dir / "bad.json", errors));
    EXPECT_THAT(errors, ElementsAre((dir / "bad.json").string() + ": A: layer: must be an integer from 0 to 31"));
    // Emptied between calls so that the exact match below sees only what the next read reports.
    errors.clear();
    EXPECT_FALSE(SceneLoader::readFile(dir / "absent.json", errors));
    EXPECT_THAT(errors, ElementsAre(HasSubstr("absent.json: (file): cannot be opened")));
    errors.clear();
    const auto good = SceneLoader::readFile(dir / "good.json", errors);
    ASSERT_TRUE(good);
    // The file has no "scene" key, so the name can only come from the file name without its
    // ending.
    EXPECT_EQ(good->name(), "good");

    engine->setSceneBuilder(SceneLibrary({dir}).builder());
    // The good scene has to load first: the checks after each refusal look for what it left in
    // place.
    EXPECT_TRUE(engine->loadSceneNow("good"));
    EXPECT_FALSE(engine->loadSceneNow("bad"));
    // A refusal is logged as a heading with the scene's name, followed by the loader's own lines.
    EXPECT_THAT(loggedErrors(),
                ElementsAre("scene \"bad\" was refused:", HasSubstr("bad.json: A: layer: must be an integer from 0 to 31")));
    EXPECT_NE(engine->findByPath("A"), nullptr) << "the scene loaded before stays";
    // The object in huge.json is called B, so finding A afterwards means the good scene is still
    // in place and not half replaced.
    EXPECT_FALSE(engine->loadSceneNow("huge"));
    // Only the latest line is compared, since the log may still hold those of the earlier refusal.
    EXPECT_THAT(loggedErrors().back(), HasSubstr("huge.json: B: scale[1]: is a number beyond the range of numbers"));
    EXPECT_NE(engine->findByPath("A"), nullptr) << "the scene loaded before stays";
    std::filesystem::remove_all(dir);
}

}  // namespace

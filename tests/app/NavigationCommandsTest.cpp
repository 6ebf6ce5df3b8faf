// The navigation tools end to end: baking a scene's graph into its file, and querying routes
// and nearest nodes of scene and graph files.
#include "support/Process.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Binary mode keeps every byte as it is on disk, so two files can be compared exactly. A file that
// cannot be opened gives an empty string, which then fails against the expected text.
std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Each test works in its own scratch folder, named after the process id and the running test, so
// tests run side by side in separate processes do not overwrite each other's files.
class NavigationCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("vilarejo-nav-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that died before TearDown may have left a folder under the same name; its files
        // must not reach this test.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    // The temporary stream is closed at the end of its statement, so the text is on disk before
    // the path is returned and a child process can read it at once. Writing the same name again
    // replaces the old text, which the loops over cases rely on.
    fs::path write(const std::string& name, const std::string& text) {
        const fs::path p = dir / name;
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }
    static ProcessResult vilarejo(std::vector<std::string> args) {
        args.insert(args.begin(), VILAREJO_EXE);
        return runProcess(args);
    }
    // The scene is read from the source tree and only copies of it are written to the scratch
    // folder, so baking never alters the committed file.
    static std::string committedScene() { return readAll(fs::path(VILAREJO_SOURCE_DIR) / "tests/scenes/navigation.json"); }
    fs::path dir;
};

// The text with the value of the first "points" array replaced.
std::string withPoints(const std::string& text, const std::string& points) {
    // Lands on the opening bracket of the array itself. The text must hold the key spelt exactly
    // like this, with one space after the colon.
    const size_t start = text.find("\"points\": [") + std::string("\"points\": ").size();
    size_t end = start;
    // Walks to the bracket that closes the array by counting depth. For "[[1], [2]]" the depth
    // goes 1, 2, 1, 2, 1, 0 and the loop stops at index 9. Brackets inside strings count too, so
    // the array must hold none.
    for (int depth = 0; end < text.size(); ++end) {
        depth += text[end] == '[' ? 1 : text[end] == ']' ? -1 : 0;
        if (depth == 0) break;
    }
    // The replacement brings its own pair of brackets, so the old closing one is skipped as well.
    return text.substr(0, start) + points + text.substr(end + 1);
}

// The committed scene is itself the expected result: its points are spoilt, baked again and
// compared with the original byte for byte. A change to what baking computes or how it formats
// points therefore needs the committed scene baked anew.
TEST_F(NavigationCommandsTest, BakeRewritesOnlyThePoints) {
    const std::string baked = committedScene();
    // Stale points that would not even load (an edge to node 42) are simply replaced.
    const fs::path scene = write("town.json", withPoints(baked, R"([{"neighbours": [42], "position": [1, 2, 3]}])"));
    const ProcessResult r = vilarejo({"bake", scene.string()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, scene.string() + ": baked 1 GPS graph (9 waypoints)\n");
    EXPECT_EQ(readAll(scene), baked) << "every other byte of the file is as it was";
    EXPECT_FALSE(fs::exists(scene.string() + ".tmp"));
}

TEST_F(NavigationCommandsTest, BakeLeavesAFileItCannotUseUntouched) {
    const std::string stray = R"(
          {"id": "stray", "name": "Stray"},)";
    std::string withStray = committedScene();
    // Inserted right after the opening bracket, the stray object becomes the first child, which is
    // why the error speaks of waypoint 0. The comma that ends the inserted text joins it to the
    // child that was first before.
    withStray.insert(withStray.find("\"children\": [") + std::string("\"children\": [").size(), stray);
    // Errors are matched from just after the file's path. The first text is 13 characters long, so
    // the parser runs out of input at column 14.
    const struct {
        const char* behaviour;
        std::string text;
        const char* error;
    } cases[] = {
        {"not JSON", "{\"objects\": [", ": (file): is not valid JSON: line 1, column 14"},
        {"a refused scene", R"({"objects": [{"id": "m", "name": "M", "components": [{"kind": "GPS"}]}]})",
         ": M: GPS.playerReal: is required but missing"},
        {"a child that is no waypoint", withStray, ": Town: waypoint 0 (Town/Stray) has no PointEdit"},
        // Read as any scene is, without recursion: nesting this deep once overflowed the stack.
        {"nesting beyond the loader's limit", "{\"objects\": [], \"comment\": " + std::string(100000, '[') + std::string(100000, ']') + "}",
         ": (file): is not valid JSON: comment[0][0][0][0]...: nests deeper than 256 levels"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.behaviour);
        const fs::path scene = write("scene.json", c.text);
        const ProcessResult r = vilarejo({"bake", scene.string()});
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find(scene.string() + c.error), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("nothing was written"), std::string::npos) << r.err;
        EXPECT_EQ(readAll(scene), c.text);
    }
}

// Edges run one way, 0 to 1 to 2 and 3 to 0. Node 2 leads nowhere, so the way from 2 to 0 is "no
// route", while 3 reaches 2 through 0 and 1. Finding no route is an answer and still exits with 0.
TEST_F(NavigationCommandsTest, RouteAndNearestAnswerForGraphAndSceneFiles) {
    const fs::path graph = write("graph.json", R"({"points": [
        {"neighbours": [1], "position": [0, 0, 0], "weight": 0, "origin": 0},
        {"neighbours": [2], "position": [10, 0, 0], "weight": 0, "origin": 0},
        {"neighbours": [], "position": [20, 0, 0], "weight": 5, "origin": 0},
        {"neighbours": [0], "position": [20, 0, 0], "weight": 0, "origin": 0}]})");
    const fs::path scene = fs::path(VILAREJO_SOURCE_DIR) / "tests/scenes/navigation.json";
    const struct {
        std::vector<std::string> args;
        const char* out;
    } cases[] = {
        {{"route", graph.string(), "0", "2"}, "0 1 2\n"},
        {{"route", graph.string(), "2", "0"}, "no route\n"},
        {{"route", graph.string(), "3", "2"}, "3 0 1 2\n"},
        {{"route", graph.string(), "1", "1"}, "1\n"},
        {{"nearest", graph.string(), "-4", "0", "1e-3"}, "0\n"},
        {{"nearest", graph.string(), "19", "0", "0"}, "2\n"},  // 2 and 3 lie together: the first wins
        {{"route", scene.string(), "0", "8"}, "0 1 4 5 8\n"},
        {{"nearest", scene.string(), "44", "0", "39"}, "4\n"},
    };
    for (const auto& c : cases) {
        const ProcessResult r = vilarejo(c.args);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, c.out) << c.args[0] << " " << c.args[2];
    }
}

TEST_F(NavigationCommandsTest, QueriesRefuseBadGraphsAndNodesClearly) {
    // The only node is 0, so its edge to 3 is refused on loading, even though a route from 0 to 0
    // would never follow it.
    const fs::path graph = write("graph.json", R"({"points": [{"neighbours": [3], "position": [0, 0, 0]}]})");
    const fs::path typo = write("typo.json", R"({"point": []})");
    const fs::path good = write("good.json", R"({"points": [{"neighbours": [], "position": [0, 0, 0]}]})");
    // A graph without points loads, but it has no nearest node to give, so the query itself has to
    // fail.
    const fs::path empty = write("empty.json", R"({"points": []})");
    const fs::path broken = write("broken.json", R"({"points": [)");
    const fs::path scene = write("scene.json", R"({"objects": [{"id": "g", "name": "G", "components": [{"kind": "GPS"}]}]})");
    const struct {
        std::vector<std::string> args;
        std::string error;
    } cases[] = {
        {{"route", graph.string(), "0", "0"},
         graph.string() + ": (file): GPS.points[0].neighbours[0]: node 0 leads to 3, which is no node"},
        {{"route", typo.string(), "0", "0"}, typo.string() + ": (file): GPS.point: is not a field of GPS"},
        {{"route", good.string(), "0", "1"}, "TO 1 is no node of " + good.string() + " (it has 1 nodes, numbered 0 to 0)"},
        {{"nearest", empty.string(), "0", "0", "0"}, empty.string() + ": the graph has no node near"},
        {{"route", broken.string(), "0", "0"}, broken.string() + ": (file): is not valid JSON: line 1"},
        // A text with "objects" is a scene, and is refused as one.
        {{"route", scene.string(), "0", "0"}, scene.string() + ": G: GPS.playerReal: is required but missing"},
    };
    for (const auto& c : cases) {
        const ProcessResult r = vilarejo(c.args);
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
        // A refused query prints nothing on standard output, so a caller reading the answer there
        // cannot take an error for a route.
        EXPECT_EQ(r.out, "");
    }
}

}  // namespace

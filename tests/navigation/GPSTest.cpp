// The GPS in a scene: refusing unsound graphs at load, baking from waypoints, switching on,
// the per-frame guidance (icon, node dropping, the re-route check, arrival) and the drawer.
#include "navigation/GPS.h"

#include "navigation/NomeLocal.h"
#include "navigation/PointEdit.h"
#include "navigation/RouteDrawer.h"
#include "platform/ui/TextLabel.h"
#include "platform/vehicle/VehicleController.h"
#include "support/EngineFixture.h"

#include <cmath>

namespace {

// Loads small JSON scenes into the engine, moves objects by path, steps frames and compares the
// routes, line points and switches with values worked out by hand. The free helpers build the JSON
// and turn a route into text such as "0 1 2", while the fixture looks the components up afresh at
// each call. The guidance tests share one order: load, place the player and the target, switch on,
// then step frames. The route is there as soon as switching on returns, whereas the icon, the
// short line, node dropping and arrival move on with the frames.
std::string text(const std::vector<int>& route) {
    std::string s;
    for (int n : route) s += (s.empty() ? "" : " ") + std::to_string(n);
    return s;
}

// A map object with the GPS and its drawer, the player and its icon, and a destination.
std::string gpsScene(const std::string& points, const std::string& gpsExtra = "", const std::string& mapPosition = "[0, 0, 0]",
                     const std::string& children = "[]", const std::string& moreObjects = "") {
    return R"({"materials": {"route": {"shader": "Unlit"}}, "objects": [
        {"id": "map", "name": "Map", "position": )" +
           mapPosition + R"(, "components": [
            {"kind": "GPS", "playerReal": "player", "playerIcone": "icon", "points": )" +
           points + gpsExtra + R"(},
            {"kind": "RouteDrawer", "materialLinha": "route", "larguraLinha": 3}], "children": )" +
           children + R"(},
        {"id": "player", "name": "Player", "tag": "Player"},
        {"id": "icon", "name": "Icon"},
        {"id": "target", "name": "Target"})" +
           moreObjects + "]}";
}

// Each pair holds a position and the inside of its neighbours array, so {{40, 0, 0}, "0, 2"}
// becomes a node at X 40 leading to nodes 0 and 2. An empty string gives a node that leads
// nowhere.
std::string pointsJson(const std::vector<std::pair<Vec3, std::string>>& nodes) {
    std::string s = "[";
    for (const auto& [p, to] : nodes) {
        if (s.size() > 1) s += ", ";
        s += R"({"neighbours": [)" + to + R"(], "position": [)" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " +
             std::to_string(p.z) + "]}";
    }
    return s + "]";
}

// Three nodes 40 apart along X, both ways, and an island that nothing reaches.
const std::string Street = pointsJson({{{0, 0, 0}, "1"}, {{40, 0, 0}, "0, 2"}, {{80, 0, 0}, "1"}, {{500, 0, 500}, ""}});

// The line accessors dereference the drawer's pointers without a check, so a test has to call
// load, which also runs the first frame, before it uses them.
class GPSTest : public EngineFixture {
protected:
    void load(const std::string& json) {
        loadScene("gps", json);
        frames(1);
    }
    GPS& gps() { return component<GPS>("Map"); }
    RouteDrawer& drawer() { return component<RouteDrawer>("Map"); }
    LineRenderer& line() { return *drawer().routeLine(); }
    LineRenderer& playerLine() { return *drawer().playerLine(); }
    void place(const std::string& path, Vec3 p) { object(path).setPosition(p); }
    void switchOn() { gps().LigarGPS(object("Player").ref(), object("Target").ref()); }
    // Frames until the re-route check has run once more (it runs every 0.1 s and restarts its timer).
    void check() {
        // A frame runs before the timer is read, so a zero left by an earlier check is not taken
        // for a new one. The bound turns a timer that never restarts into a failure instead of an
        // endless loop.
        for (int f = 0; f < 20; ++f) {
            frames(1);
            if (gps().rerouteTimer() == 0) return;
        }
        ADD_FAILURE() << "no re-route check ran";
    }
};

TEST_F(GPSTest, UnsoundGraphsAreRefusedAtLoadNamingTheNode) {
    // The second case is 40000 by 30000, a squared distance of 2.5e9, which is more than the 2^31
    // - 1 a signed 32-bit cost can hold.
    const struct {
        const char* behaviour;
        std::string points;
        const char* error;
    } cases[] = {
        {"a neighbour outside the array", pointsJson({{{0, 0, 0}, "1"}, {{1, 0, 0}, "0, 5"}}),
         "Map: GPS.points[1].neighbours[1]: node 1 leads to 5, which is no node of this graph (it has 2, numbered 0 to 1)"},
        {"nodes too far apart for 32-bit costs", pointsJson({{{0, 0, 0}, "1"}, {{40000, 0, 30000}, "0"}}),
         "Map: GPS.points: waypoints 0 and 1 are 50000.0 units apart"},
        {"a position that is not a vector", R"([{"neighbours": [], "position": 3}])",
         "Map: GPS.points[0].position: must be an array of three numbers"},
        {"a misspelt field", R"([{"neighbours": [], "position": [0, 0, 0], "peso": 1}])",
         "Map: GPS.points[0].peso: is not a field of this record"},
        {"a missing field", R"([{"position": [0, 0, 0]}])", "Map: GPS.points[0].neighbours: is required but missing"},
        {"a fractional neighbour", R"([{"neighbours": [0.5], "position": [0, 0, 0]}])",
         "Map: GPS.points[0].neighbours[0]: must be a whole number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.behaviour);
        const auto errors = sceneErrors(gpsScene(c.points));
        ASSERT_FALSE(errors.empty());
        EXPECT_NE(errors.front().find(c.error), std::string::npos) << errors.front();
    }
    EXPECT_TRUE(sceneErrors(gpsScene("[]")).empty()) << "an empty graph loads";
}

TEST_F(GPSTest, BakingReadsTheWaypointChildrenAndRefusesUnsoundOnes) {
    // The object sits at 99, 99, 99 while its PointEdit holds another position, so the baked
    // points show which of the two was read. Neighbours are given as quoted object ids, which
    // baking has to turn into node numbers.
    const auto waypoint = [](int i, const std::string& to, const std::string& position, int index) {
        return R"({"id": "w)" + std::to_string(i) + R"(", "name": "W)" + std::to_string(i) + R"(", "position": [99, 99, 99], "components": [
            {"kind": "PointEdit", "neighbours": [)" +
               to + R"(], "position": )" + position + R"(, "weight": )" + std::to_string(i * 10) + R"(, "index": )" +
               std::to_string(index) + "}]}";
    };
    load(gpsScene("[]", "", "[0, 0, 0]",
                  "[" + waypoint(0, R"("w1", "w2")", "[0, 0, 0]", 0) + ", " + waypoint(1, R"("w0")", "[5, 1, 0]", 1) + ", " +
                      waypoint(2, "", "[0, 0, 7]", 2) + "]"));
    ASSERT_TRUE(gps().LoadGPSData());
    // The ids "w1" and "w2" become 1 and 2, the places of those children, and the weights are the
    // child number times ten.
    const std::vector<Point> expected = {{0, {1, 2}, {0, 0, 0}, 0}, {0, {0}, {5, 1, 0}, 10}, {0, {}, {0, 0, 7}, 20}};
    EXPECT_EQ(gps().points, expected) << "positions come from PointEdit, not from the objects' placement";

    // A waypoint whose index is not its place, and a child that is no waypoint.
    component<PointEdit>("Map/W2").index = 5;
    // The stray comes after the three waypoints, which makes it number 3 in the message.
    SceneObject& stray = engine->createObject("Stray");
    stray.setParent(object("Map").ref());
    std::vector<std::string> problems;
    // Both faults must come back from one call, so the bake may not stop at the first.
    EXPECT_FALSE(gps().LoadGPSData(&problems));
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0], "waypoint 2 (Map/W2): PointEdit.index is 5, but its place among the children, and so its node number, is 2");
    EXPECT_EQ(problems[1], "waypoint 3 (Map/Stray) has no PointEdit; every child of the GPS object is a waypoint");
    EXPECT_EQ(gps().points, expected) << "a refused bake leaves the points as they were";
}

TEST_F(GPSTest, ACopyFromATemplateKeepsTheGraph) {
    load(R"({"materials": {"route": {}}, "objects": [{"id": "p", "name": "P"}], "templates": [
        {"id": "t", "name": "Map", "components": [
            {"kind": "GPS", "playerReal": "p", "playerIcone": "p", "points": )" +
         Street + R"(}, {"kind": "RouteDrawer", "materialLinha": "route"}]}]})");
    const SceneObject* templ = nullptr;
    for (const SceneObject* o : engine->allObjects())
        if (o->isTemplate()) templ = o;
    ASSERT_NE(templ, nullptr);
    SceneObject* copy = engine->instantiate(*templ);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getComponent<GPS>()->points, templ->getComponent<GPS>()->points);
    // Without the count, two empty graphs would also pass as equal.
    EXPECT_EQ(copy->getComponent<GPS>()->points.size(), 4u);
}

TEST_F(GPSTest, SwitchingOnFindsAndDrawsTheRouteAndTheShortLineFollowsThePlayer) {
    load(gpsScene(Street));
    // The squared distance from the player is 5 to node 0 and 1445 to node 1, and from the target
    // 34 to node 2 and 1234 to node 1, so the route runs from 0 to 2.
    place("Player", {2, 0, 1});
    place("Target", {75, 0, 3});
    switchOn();
    EXPECT_TRUE(gps().guidanceOn());
    EXPECT_EQ(text(gps().route()), "0 1 2");
    EXPECT_EQ(line().positions, (std::vector<Vec3>{{0, 0, 0}, {40, 0, 0}, {80, 0, 0}}));
    EXPECT_TRUE(line().enabled());
    EXPECT_TRUE(playerLine().enabled());
    frames(1);
    // The short line joins the player's own position to the first node of the route.
    EXPECT_EQ(playerLine().positions, (std::vector<Vec3>{{2, 0, 1}, {0, 0, 0}}));

    gps().DesligarGPS();
    EXPECT_FALSE(gps().guidanceOn());
    EXPECT_FALSE(line().enabled());
    EXPECT_FALSE(playerLine().enabled());
    EXPECT_EQ(text(gps().route()), "0 1 2") << "switching off keeps the route";
}

TEST_F(GPSTest, AnUnreachableDestinationKeepsTheEarlierRouteAndItsLine) {
    load(gpsScene(Street));
    place("Target", {80, 0, 0});
    switchOn();
    // The island, node 3, is now nearest to the target, and no edge leads to it, so this search
    // fails.
    place("Target", {490, 0, 490});
    switchOn();
    EXPECT_EQ(text(gps().route()), "0 1 2");
    EXPECT_EQ(line().positionCount(), 3);
    EXPECT_TRUE(gps().guidanceOn());
}

TEST_F(GPSTest, DestinationAtTheStartNodeGivesOneNodeAndSwitchesOffWithinTheRadius) {
    load(gpsScene(Street));
    place("Player", {0, 0, 30});
    // Node 0 is nearest to both the player and the target, so the start and the end of the search
    // are the same node.
    place("Target", {5, 0, 0});
    switchOn();
    EXPECT_EQ(text(gps().route()), "0");
    EXPECT_EQ(line().positionCount(), 0) << "a one-node route is not drawn";
    frames(3);
    EXPECT_TRUE(gps().guidanceOn()) << "30.4 units from the destination";
    // The target is now about 19.6 units away, the root of 25 + 361.
    place("Player", {0, 0, 19});
    frames(1);
    EXPECT_FALSE(gps().guidanceOn());
    EXPECT_FALSE(line().enabled());
}

TEST_F(GPSTest, ArrivalWaitsUntilThePassedNodesHaveDropped) {
    load(gpsScene(Street));
    place("Target", {80, 0, 0});
    switchOn();
    // Already within the radius of the destination, heading north: the next checks drop one
    // passed node each, and guidance ends in the frame after the last drop.
    place("Player", {70, 0, 0});
    std::vector<std::string> seen;
    for (int f = 0; f < 30 && gps().guidanceOn(); ++f) {
        frames(1);
        const std::string now = text(gps().route()) + (gps().guidanceOn() ? " on" : " off");
        // Only changes are recorded, so the expected list does not depend on how many frames pass
        // between two checks.
        if (seen.empty() || seen.back() != now) seen.push_back(now);
    }
    // "2 on" before "2 off" shows that the last drop and the arrival fall in different frames.
    EXPECT_EQ(seen, (std::vector<std::string>{"0 1 2 on", "1 2 on", "2 on", "2 off"}));
    EXPECT_EQ(line().positions, (std::vector<Vec3>{{80, 0, 0}})) << "the last drop redraws the single node left";
}

TEST_F(GPSTest, TheRerouteCheckSearchesOnlyForANodeStrictlyWithinSixtyDegreesAhead) {
    // Node 1 lies 10 units from node 0, so from 30 units away it is the nearest node without
    // having been passed (the pass test needs the icon nearer to it than node 0 is).
    load(gpsScene(pointsJson({{{0, 0, 0}, "1"}, {{10, 0, 0}, "0, 2"}, {{100, 0, 0}, "1"}})));
    place("Target", {100, 0, 0});
    switchOn();
    ASSERT_EQ(text(gps().route()), "0 1 2");
    // The icon takes over the player's pose during a frame, and the angles below rely on its
    // heading being +Z.
    frames(1);
    ASSERT_EQ(object("Icon").forward(), Vec3(0, 0, 1));

    // Where the icon sees node 1 at a dot product of exactly 0.5 with its heading, worked out
    // with the same float steps as the check: the unit vector towards the node has a Z of 0.5.
    const auto towardsNode = [](float x) { return glm::normalize(Vec3(10, 0, 0) - Vec3(10 + x, 0, -15)).z; };
    // The dot product is 15 / sqrt(x * x + 225), which reaches 0.5 near x = 25.98 and falls as x
    // grows. The loop therefore starts below that and tries one float after another.
    float x = 25.5f;
    while (towardsNode(x) != 0.5f && x < 26.5f) x = std::nextafter(x, 27.0f);
    // This tells a value that was found from a loop that ran into its limit.
    ASSERT_EQ(towardsNode(x), 0.5f);
    const struct {
        const char* behaviour;
        float offsetX;
        const char* route;
    } cases[] = {
        {"a dot product of exactly 0.5 starts no search", x, "0 1 2"},
        {"a node a little more ahead starts a search from it", 24.0f, "1 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.behaviour);
        // Going back to the origin and switching on again gives each case the full three-node
        // route, whatever the case before it dropped.
        place("Player", {0, 0, 0});
        switchOn();
        ASSERT_EQ(text(gps().route()), "0 1 2");
        place("Player", {10 + c.offsetX, 0, -15});
        // At the exact offset node 1 is 30 units away and node 0 about 39, so a missing search can
        // be put down to the angle alone.
        ASSERT_EQ(gps().graph().nearest(object("Player").position()), 1);
        check();
        EXPECT_EQ(text(gps().route()), c.route);
    }
}

TEST_F(GPSTest, TheTimerKeepsRunningOnTheLastNodeSoTheNextRouteIsCheckedAtOnce) {
    load(gpsScene(Street));
    place("Player", {0, 0, 30});
    // The target is 55 units from the player but shares its nearest node, so the route has one
    // node and guidance stays on.
    place("Target", {0, 0, -25});
    switchOn();
    ASSERT_EQ(text(gps().route()), "0");
    frames(60);
    // A check would have restarted the timer every 0.1 s, so a value this high means none ran on
    // the one-node route.
    EXPECT_GT(gps().rerouteTimer(), 0.9f);
    // A longer route with the player already past its first node: the very next frame checks.
    place("Target", {80, 0, 0});
    switchOn();
    ASSERT_EQ(text(gps().route()), "0 1 2");
    // The player is 5 units from node 1 and 35 from node 0, so node 0 counts as passed.
    place("Player", {35, 0, 0});
    frames(1);
    EXPECT_EQ(text(gps().route()), "1 2");
    EXPECT_EQ(gps().rerouteTimer(), 0);
}

TEST_F(GPSTest, TheIconCopiesThePlayerRelativeToTheMap) {
    load(gpsScene(Street, "", "[100, 0, 50]"));
    place("Player", {110, 2, 60});
    // A yaw of 90 degrees turns the heading from +Z to +X.
    object("Player").setEulerAngles({0, 90, 0});
    frames(1);
    // 110 - 100, 2 - 0 and 60 - 50: whole numbers this small are exact in floats, unlike the
    // rotated heading below.
    EXPECT_EQ(object("Icon").position(), Vec3(10, 2, 10));
    const Vec3 f = object("Icon").forward();
    EXPECT_NEAR(f.x, 1, 1e-6);
    EXPECT_NEAR(f.z, 0, 1e-6);
}

TEST_F(GPSTest, TheDrawerMakesTwoFlatRibbonsOnTheMapLayer) {
    load(gpsScene(Street));
    for (const char* name : {"LineRenderer", "LineRenderer2"}) {
        SCOPED_TRACE(name);
        SceneObject& o = object(name);
        EXPECT_EQ(o.layer(), 8);
        // Baking takes every child of the map object for a waypoint, so a line parented there
        // would be reported as one without a PointEdit.
        EXPECT_EQ(o.parentObject(), nullptr);
        const Vec3 down = o.forward();
        EXPECT_NEAR(down.y, -1, 1e-6) << "local Z points straight down";
        const LineRenderer& l = *o.getComponent<LineRenderer>();
        EXPECT_EQ(l.widthCurve.keys(), (std::vector<CurveKey>{{0, 3}, {1, 3}}));
        EXPECT_EQ(l.material, drawer().materialLinha);
        EXPECT_EQ(l.numCornerVertices, 4);
        EXPECT_EQ(l.numCapVertices, 4);
        // With this alignment the ribbon faces along local Z, which points down, so it lies flat.
        EXPECT_EQ(l.lineAlignment(), LineAlignment::TransformZ);
        EXPECT_FALSE(l.castShadows);
        EXPECT_FALSE(l.receiveShadows);
        EXPECT_TRUE(l.enabled());
    }
    EXPECT_EQ(line().positionCount(), 0);
    // The short line has its two points before guidance is first switched on, while the route line
    // is still empty.
    EXPECT_EQ(playerLine().positionCount(), 2);
    EXPECT_TRUE(loggedErrors().empty());
}

// The player's ways about: a car with its driver figure, a truck with none, and a walker; only
// the walker is shown at first. The arrival notice, and a named place by the street's end.
const std::string Ways = R"(,
    {"id": "car", "name": "Car", "children": [{"id": "driver", "name": "Driver", "active": false}],
     "components": [{"kind": "Rigidbody", "isKinematic": true}, {"kind": "VehicleController", "driver": "driver"}]},
    {"id": "truckgroup", "name": "TruckGroup", "active": false, "children": [
        {"id": "truck", "name": "Truck", "components": [{"kind": "Rigidbody", "isKinematic": true}, {"kind": "VehicleController"}]}]},
    {"id": "walking", "name": "Walking", "children": [{"id": "walker", "name": "Walker", "components": [{"kind": "WalkingController"}]}]},
    {"id": "notice", "name": "Notice", "children": [{"id": "noticetext", "name": "Text", "components": [{"kind": "TextLabel"}]}]},
    {"id": "shop", "name": "Shop", "position": [82, 0, 4], "components": [{"kind": "NomeLocal", "nome": "Padaria"}]})";
// Where on the ground (the walker has no ground to stand on, and falls).
Vec3 ground(Vec3 p) { return {p.x, 0, p.z}; }
const std::string IntoTheDestination = R"(, "rotaAteODestino": true, "avisoChegada": "notice", "tempoAvisoChegada": 1)";

TEST_F(GPSTest, TheIconAndARouteFromThePlayerFollowTheVehicleInUse) {
    load(gpsScene(Street, "", "[0, 0, 0]", "[]", Ways));
    place("Walking/Walker", {38, 0, 2});
    place("Car", {2, 0, 1});
    place("TruckGroup/Truck", {78, 0, 0});
    place("Target", {80, 0, 0});
    frames(1);
    EXPECT_EQ(ground(object("Icon").position()), Vec3(38, 0, 2)) << "on foot, the walker";
    // Switched on from the player (the car, as the scene names it): the route starts at the walker.
    switchOn();
    EXPECT_EQ(text(gps().route()), "1 2");
    frames(1);
    EXPECT_EQ(ground(playerLine().positions[0]), Vec3(38, 0, 2));

    // In the car: the walker hidden, the car's driver shown.
    object("Walking").setActive(false);
    object("Car/Driver").setActive(true);
    frames(1);
    EXPECT_EQ(object("Icon").position(), Vec3(2, 0, 1));
    EXPECT_EQ(playerLine().positions[0], Vec3(2, 0, 1));
    // In the truck, which has no driver figure and takes input while shown; the car is hidden.
    object("Car").setActive(false);
    object("TruckGroup").setActive(true);
    frames(1);
    EXPECT_EQ(object("Icon").position(), Vec3(78, 0, 0));
    // Nothing shows who the player is (the truck taking no input): the last one in use stays.
    component<VehicleController>("TruckGroup/Truck").inputEnabled = false;
    frames(1);
    EXPECT_EQ(object("Icon").position(), Vec3(78, 0, 0));
    EXPECT_EQ(gps().followed(), &object("TruckGroup/Truck"));

    // A route from another object keeps to that object.
    place("Shop", {1, 0, 0});
    gps().LigarGPS(object("Shop").ref(), object("Target").ref());
    EXPECT_EQ(text(gps().route()), "0 1 2");
    EXPECT_EQ(gps().origin(), &object("Shop"));
}

TEST_F(GPSTest, TheDrawnRouteRunsIntoTheDestinationAndFollowsItWhenItMoves) {
    load(gpsScene(Street, IntoTheDestination, "[0, 0, 0]", "[]", Ways));
    place("Walking/Walker", {2, 0, 1});
    place("Target", {84, 0, 9});
    switchOn();
    EXPECT_EQ(line().positions, (std::vector<Vec3>{{0, 0, 0}, {40, 0, 0}, {80, 0, 0}, {84, 0, 9}}));
    place("Target", {86, 0, 9});
    frames(1);
    EXPECT_EQ(line().positions.back(), Vec3(86, 0, 9));
    // A one-node route is drawn from its node into the destination.
    place("Walking/Walker", {79, 0, 30});
    switchOn();
    EXPECT_EQ(text(gps().route()), "2");
    EXPECT_EQ(line().positions, (std::vector<Vec3>{{80, 0, 0}, {86, 0, 9}}));
}

TEST_F(GPSTest, ArrivalShowsTheNoticeWithThePlacesNameForItsTime) {
    // (destination at, its own name or none, what the notice says)
    const struct {
        Vec3 at;
        bool named;
        const char* says;
    } cases[] = {
        {{80, 0, 3}, true, "Você chegou: Mercado"},
        {{80, 0, 3}, false, "Você chegou: Padaria"},     // the named place 2.2 m away
        {{80, 0, -8}, false, "Você chegou ao destino"},  // no named place within 6 m
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        load(gpsScene(Street, IntoTheDestination, "[0, 0, 0]", "[]", Ways));
        EXPECT_FALSE(object("Notice").activeInHierarchy()) << "hidden from the start";
        if (c.named) object("Target").addComponent<NomeLocal>().nome = "Mercado";
        place("Target", c.at);
        place("Walking/Walker", {60, 0, 0});
        switchOn();
        frames(3);
        EXPECT_TRUE(gps().guidanceOn());
        EXPECT_FALSE(object("Notice").activeInHierarchy());
        place("Walking/Walker", c.at + Vec3(0, 0, 2));
        for (int f = 0; f < 10 && gps().guidanceOn(); ++f) frames(1);
        EXPECT_FALSE(gps().guidanceOn());
        EXPECT_TRUE(object("Notice").activeInHierarchy());
        EXPECT_EQ(component<TextLabel>("Notice/Text").text, c.says);
        frames(int(1.2f / 0.0166f));
        EXPECT_FALSE(object("Notice").activeInHierarchy()) << "gone after its time";
    }
}

}  // namespace

// The freight-job GPS trigger: 2 seconds after it starts it routes to the current job's
// destination; a job chosen later changes the route only when the trigger is shown again.
#include "jobs/ExemploGPStrabalho.h"

#include "jobs/Trabalho.h"
#include "support/EngineFixture.h"

namespace {

// Checks when the freight trigger asks the GPS for a route, and to which place.
// sceneWithDestinations() writes a scene with five map points in a row, 100 apart, and `count`
// destinations d0, d1 and so on at the same places, so job n ends at point n. The tests set the
// static Trabalho::trabalhoatual, load that scene and read the route back from the GPS on the same
// Map object.
std::string sceneWithDestinations(size_t count) {
    std::string points = "[";
    std::string destinations = "[";
    for (size_t i = 0; i < 5; ++i) {
        const std::string x = std::to_string(i * 100);
        // Joins each point to the ones beside it: point 0 gets [1], point 2 gets [1, 3] and point
        // 4 gets [3], so a route from 0 to 3 has to pass 1 and 2.
        points += std::string(i ? ", " : "") + R"({"neighbours": [)" + (i ? std::to_string(i - 1) : "") +
                  (i < 4 ? std::string(i ? ", " : "") + std::to_string(i + 1) : "") + R"(], "position": [)" + x + ", 0, 0]}";
    }
    for (size_t i = 0; i < count; ++i) destinations += std::string(i ? ", " : "") + "\"d" + std::to_string(i) + "\"";
    std::string objects;
    for (size_t i = 0; i < count; ++i)
        objects += R"(, {"id": "d)" + std::to_string(i) + R"(", "name": "D)" + std::to_string(i) + R"(", "position": [)" +
                   std::to_string(i * 100) + ", 0, 0]}";
    return R"({"materials": {"route": {}}, "objects": [
        {"id": "map", "name": "Map", "components": [
            {"kind": "GPS", "playerReal": "player", "playerIcone": "icon", "points": )" +
           points + R"(]},
            {"kind": "RouteDrawer", "materialLinha": "route"},
            {"kind": "ExemploGPStrabalho", "origem": "player", "destino": )" +
           destinations + R"(], "gps": "map"}]},
        {"id": "player", "name": "Player"}, {"id": "icon", "name": "Icon"})" +
           objects + "]}";
}

class ExemploGPStrabalhoTest : public EngineFixture {};

TEST_F(ExemploGPStrabalhoTest, RoutesToTheCurrentJobTwoSecondsAfterStartAndAtOnceWhenShownAgain) {
    Trabalho::trabalhoatual = 3;
    loadScene("job", sceneWithDestinations(5));
    GPS& gps = component<GPS>("Map");
    frames(119);  // 1.98 s
    EXPECT_FALSE(gps.guidanceOn());
    Trabalho::trabalhoatual = 3;
    // 119 and 2 frames make 121, about 2.02 s, just past the wait.
    frames(2);
    EXPECT_TRUE(gps.guidanceOn());
    EXPECT_EQ(gps.route(), (std::vector<int>{0, 1, 2, 3}));

    Trabalho::trabalhoatual = 1;
    frames(200);
    EXPECT_EQ(gps.route().back(), 3) << "a job chosen later changes nothing by itself";
    // The zone carrying the trigger comes back for the next job: routed to that job at once.
    gps.DesligarGPS();
    // No frame runs after the trigger is shown again, so the route must come from the activation
    // itself, without a second wait.
    object("Map").setActive(false);
    object("Map").setActive(true);
    EXPECT_TRUE(gps.guidanceOn());
    EXPECT_EQ(gps.route().back(), 1);
}

TEST_F(ExemploGPStrabalhoTest, NeedsADestinationForEveryFreightJob) {
    // The map keeps its five points whatever the count, so the short destination list is the only
    // error expected.
    const auto errors = sceneErrors(sceneWithDestinations(4));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Map: ExemploGPStrabalho.destino: has 4 entries; at least 5 are needed"), std::string::npos) << errors[0];
}

}  // namespace

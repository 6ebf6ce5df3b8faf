// The marker-following GPS trigger: it routes 2 seconds after it starts, then at once each time
// its marker is shown again or jumps to a new place, so every leg of a job is guided even after
// guidance ended at the last one.
#include "navigation/ExemploGPS.h"

#include "support/EngineFixture.h"

namespace {

// Five nodes along x, 100 m apart; the trigger rides on the marker, as in the town.
const char* const Scene = R"({"materials": {"route": {}}, "objects": [
    {"id": "map", "name": "Map", "components": [
        {"kind": "GPS", "playerReal": "player", "playerIcone": "icon", "points": [
            {"neighbours": [1], "position": [0, 0, 0]}, {"neighbours": [0, 2], "position": [100, 0, 0]},
            {"neighbours": [1, 3], "position": [200, 0, 0]}, {"neighbours": [2, 4], "position": [300, 0, 0]},
            {"neighbours": [3], "position": [400, 0, 0]}]},
        {"kind": "RouteDrawer", "materialLinha": "route"}]},
    {"id": "player", "name": "Player"}, {"id": "icon", "name": "Icon"},
    {"id": "marker", "name": "Marker", "position": [200, 0, 0], "children": [
        {"id": "trigger", "name": "Trigger", "components": [
            {"kind": "ExemploGPS", "origem": "player", "destino": "marker", "gps": "map"}]}]}]})";

class ExemploGPSTest : public EngineFixture {
protected:
    void SetUp() override { loadScene("marker", Scene); }
    GPS& gps() { return component<GPS>("Map"); }
};

TEST_F(ExemploGPSTest, EveryNextLegIsRoutedAtOnceAfterGuidanceEnded) {
    frames(119);  // 1.98 s
    EXPECT_FALSE(gps().guidanceOn());
    frames(2);
    ASSERT_TRUE(gps().guidanceOn());
    EXPECT_EQ(gps().route(), (std::vector<int>{0, 1, 2}));

    // Guidance ends (arrival, or the player's off button); the job moves its marker on.
    gps().DesligarGPS();
    object("Marker").setPosition({400, 0, 0});
    frames(1);
    EXPECT_TRUE(gps().guidanceOn()) << "a marker that jumps to a new place is a new leg";
    EXPECT_EQ(gps().route().back(), 4);

    // Nudged by less than a metre, it is the same place: guidance the player switched off stays off.
    gps().DesligarGPS();
    object("Marker").setPosition({400.5f, 0, 0});
    frames(5);
    EXPECT_FALSE(gps().guidanceOn());

    // Hidden (the job stopped) and shown again somewhere (the next shift): routed at once.
    object("Marker").setActive(false);
    object("Marker").setPosition({100, 0, 0});
    frames(1);
    EXPECT_FALSE(gps().guidanceOn()) << "a hidden marker routes nothing";
    object("Marker").setActive(true);
    EXPECT_TRUE(gps().guidanceOn());
    EXPECT_EQ(gps().route().back(), 1);
}

}  // namespace

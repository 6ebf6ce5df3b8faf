// A person on foot: walks its round at its pace facing its way, waits at the kerb through the
// cars' green, sets off only early in their red (arriving late in it, it waits for the next),
// crosses at the brisker pace, and a round that cannot be walked is refused at load.
#include "traffic/Pedestre.h"

#include "support/EngineFixture.h"

#include <string>

namespace {

// A square round of 10 m sides whose second side (from point 1 to point 2) crosses a road at a
// signal the test switches by hand.
const char* const Round = R"({"objects": [
  {"id": "light", "name": "Light", "components": [{"kind": "TrafficLight", "collider": "bar", "green": "g", "red": "r"}],
   "children": [{"id": "bar", "name": "Bar", "components": [{"kind": "BoxCollider", "size": [1, 1, 1]}]},
                {"id": "g", "name": "G"}, {"id": "r", "name": "R"}]},
  {"id": "p", "name": "Person", "components": [{"kind": "Pedestre", "pontos": [[0, 0, 0], [10, 0, 0], [10, 0, 10], [0, 0, 10]],
    "travessias": [1], "sinais": ["light"], "velocidade": 1, "velocidadeTravessia": 2, "janela": 2}]}]})";

class PedestreTest : public EngineFixture {
protected:
    void SetUp() override {
        loadScene("round", Round);
        light().UpdateState(0);  // the cars' green
        frames(1);
    }
    TrafficLight& light() { return component<TrafficLight>("Light"); }
    Pedestre& person() { return component<Pedestre>("Person"); }
    Vec3 at() { return object("Person").position(); }
    void seconds(float s) { frames(int(s * 60 + 0.5f)); }
};

TEST_F(PedestreTest, WalksAtItsPaceFacingItsWayAndWaitsAtTheKerbThroughTheCarsGreen) {
    seconds(5);
    EXPECT_NEAR(at().x, 5, 0.1f) << "a metre a second";
    EXPECT_NEAR(at().z, 0, 1e-3f);
    EXPECT_GT(object("Person").forward().x, 0.99f) << "facing the way it goes";
    seconds(20);
    EXPECT_TRUE(person().esperando());
    EXPECT_NEAR(at().x, 10, 1e-3f);
    EXPECT_NEAR(at().z, 0, 1e-3f) << "at the kerb, the cars' light still green";

    light().UpdateState(1);  // the cars' red: the people's green
    seconds(2.5f);
    EXPECT_TRUE(person().atravessando());
    EXPECT_NEAR(at().z, 5, 0.2f) << "across at two metres a second";
    seconds(2.6f);
    EXPECT_EQ(person().travessiasFeitas(), 1);
    EXPECT_FALSE(person().esperando());
    EXPECT_NEAR(at().x, 9.9f, 0.05f) << "across, and on at a walk";
    EXPECT_NEAR(at().z, 10, 1e-3f);
    seconds(10);
    EXPECT_LT(at().x, 0.5f) << "on round the square";
    seconds(21);
    EXPECT_NEAR(at().x, 10, 1e-3f) << "round again to the kerb, long into the red";
    EXPECT_TRUE(person().esperando());
}

TEST_F(PedestreTest, ArrivingLateInTheCarsRedItWaitsForTheNextRed) {
    light().UpdateState(1);
    seconds(10.5f);  // at the kerb 10 s into the red
    EXPECT_TRUE(person().esperando());
    seconds(3);
    EXPECT_TRUE(person().esperando()) << "too late to cross before the cars' green";
    light().UpdateState(0);
    seconds(5);
    EXPECT_TRUE(person().esperando());
    light().UpdateState(1);
    seconds(0.5f);
    EXPECT_TRUE(person().atravessando()) << "set off at the start of the next red";
}

TEST_F(PedestreTest, ARoundThatCannotBeWalkedIsRefused) {
    struct Case {
        const char* fields;
        const char* problem;
    };
    for (const Case& c : {Case{R"("pontos": [[0, 0, 0]])", "at least two points"},
                          Case{R"("pontos": [[0, 0, 0], [1, 0, 0]], "travessias": [0])", "one signal for each"},
                          Case{R"("pontos": [[0, 0, 0], [1, 0, 0]], "travessias": [5], "sinais": ["p"])", "5 is no point"},
                          Case{R"("pontos": [[0, 0, 0], [1, 0, 0]], "velocidade": 0)", "above 0"}}) {
        SCOPED_TRACE(c.fields);
        const std::string scene =
            std::string(
                R"({"objects": [{"id": "p", "name": "P", "components": [{"kind": "TrafficLight", "collider": "p"}, {"kind": "Pedestre", )") +
            c.fields + "}]}]}";
        std::string all;
        for (const std::string& e : sceneErrors(scene)) all += e + "\n";
        EXPECT_NE(all.find(c.problem), std::string::npos) << all;
    }
}

}  // namespace

namespace {

// A round whose points all stand in one place has nowhere to walk: the frame ends with the person
// standing there (the walk never used up its step and the frame never ended).
TEST_F(PedestreTest, ARoundOfPointsInOnePlaceLeavesThePersonStanding) {
    loadScene("still", R"({"objects": [{"id": "p", "name": "Person", "position": [3, 0, 4],
        "components": [{"kind": "Pedestre", "pontos": [[1, 0, 1], [1, 0, 1], [1, 0, 1]], "velocidade": 1}]}]})");
    frames(3);
    EXPECT_NEAR(object("Person").position().x, 1, 1e-5f);
    EXPECT_NEAR(object("Person").position().z, 1, 1e-5f);
}

}  // namespace

// Every shop of the town entered, used and left in the orders a player takes: one of its panels
// shows at a time, a way out stays on the screen, and whatever the order, the car, the
// motorbike or the walker drives (walks) off afterwards.
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiLayout.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/WalkingController.h"
#include "state/DataGame.h"
#include "workshop/Pecascarro.h"
#include "support/EngineFixture.h"

#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string Workshop = "Zones/Workshop/Workshop";

struct Visit {
    const char* name;
    const char* vehicle;  // "car", "moto" or "walker"
    const char* zone;
    float money;
    // One step a line: "in" (into the zone), "away" (moved off, as a tow or a drive does),
    // "click PATH", "slide PATH VALUE", "getout", "getin", then checks: "shown PATH",
    // "hidden PATH", "kinematic true|false", "money VALUE", "store KEY VALUE", "wheels N" and
    // "sound N" (what the car's own keys hold).
    const char* steps;
};

const Visit Visits[] = {
    {"WheelsBoughtAndLeft", "car", "Zones/Workshop", 50000,
     "in\nclick Main/Wheels\nshown Wheels\nhidden Main\nkinematic true\nclick Wheels/Next\nclick Wheels/Buy\n"
     "money 48500\nshown Wheels\nclick Wheels/Leave\nshown Main\nhidden Wheels\nkinematic false\nwheels 1"},
    {"WheelsBoughtThenCarOutAndIn", "car", "Zones/Workshop", 50000,
     "in\nclick Main/Wheels\nclick Wheels/Next\nclick Wheels/Buy\ngetout\ngetin\nshown Wheels\nclick Wheels/Leave\nkinematic false"},
    {"WheelsRefusedThenLeft", "car", "Zones/Workshop", 100,
     "in\nclick Main/Wheels\nclick Wheels/Next\nclick Wheels/Buy\nshown Wheels/NoMoney\nclick Wheels/Leave\n"
     "kinematic false\nmoney 100\nclick Main/Wheels\nhidden Wheels/NoMoney\nclick Wheels/Leave"},
    {"WheelsLookedAtAndTowedAway", "car", "Zones/Workshop", 50000,
     "in\nclick Main/Wheels\nclick Wheels/Next\naway\nkinematic false\nin\nshown Main\nhidden Wheels\nwheels 0"},
    {"WorkshopClosed", "car", "Zones/Workshop", 0, "in\nclick Main/Close\nhidden Main\nkinematic false"},
    {"SoundBoughtAndLeft", "car", "Zones/Workshop", 50000,
     "in\nclick Main/Sound\nshown Sound\nhidden Main\nkinematic true\nclick Sound/Next\nclick Sound/Buy\nmoney 48000\n"
     "click Sound/Leave\nshown Main\nkinematic false\nsound 1"},
    {"SoundLookedAtAndDrivenAway", "car", "Zones/Workshop", 50000,
     "in\nclick Main/Sound\nclick Sound/Next\naway\nkinematic false\nin\nshown Main\nhidden Sound"},
    {"WheelsThenSound", "car", "Zones/Workshop", 50000,
     "in\nclick Main/Wheels\nclick Wheels/Leave\nclick Main/Sound\nshown Sound\nhidden Wheels\nclick Sound/Leave\nkinematic false"},
    {"HeightAndPaint", "car", "Zones/Workshop", 0,
     "in\nslide Main/Height 1\nslide Main/Shine 0.8\nslide Main/Metallic 0.2\nclick Main/Close\nkinematic false"},
    {"MotorbikeParts", "moto", "Zones/MotoWorkshop", 0,
     "in\nclick MotoWorkshop/Tail/Next\nclick MotoWorkshop/Exhaust/Next\nslide MotoWorkshop/Suspension 0.3\n"
     "store MotoRabeta 1\nclick MotoWorkshop/Close\nhidden MotoWorkshop"},
    {"ClothesBought", "walker", "Zones/ClothingStore", 1000,
     "in\nclick ClothingStore/HelmetNext\nclick ClothingStore/Leave\nmoney 500\nstore capacetes 1\nclick ClothingStore/Close"},
    {"ClothesLookedAtAndWalkedAway", "walker", "Zones/ClothingStore", 1000,
     "in\nclick ClothingStore/ShirtNext\naway\nhidden ClothingStore\nmoney 1000"},
    {"AppearanceChosen", "walker", "Zones/AppearanceShop", 0,
     "in\nclick AppearanceShop/ShirtNext\nclick AppearanceShop/Leave\nstore camisaperson 1\nclick AppearanceShop/Close"},
};

void PrintTo(const Visit& v, std::ostream* os) { *os << v.name; }

class TownShopsTest : public EngineFixture, public ::testing::WithParamInterface<Visit> {
protected:
    void SetUp() override {
        loadSceneFile("cidade");
        frames(2);
    }

    std::string vehiclePath() const {
        const std::string v = GetParam().vehicle;
        return v == "car" ? "Player" : v == "moto" ? "Moto" : "Walking/Person";
    }

    void click(const std::string& path) {
        Button* b = object(path).getComponent<Button>();
        ASSERT_TRUE(b) << path;
        ASSERT_TRUE(object(path).activeInHierarchy()) << path << " is not shown";
        EXPECT_TRUE(b->click()) << path;
        frames(3);
    }

    void getInTheCar() {
        object("Walking/Person").setPosition(object("Player/GetInZone").transformPoint({-1.8f, 0, 0.3f}));
        frames(3);
        click("Player/GetInZone/GetIn/GetIn");
    }

    void getOnTheMotorbike() {
        object("Walking/Person").setPosition(object("Moto").position() + Vec3{1, 0, 0});
        frames(3);
        click("Moto/GetOnZone/GetOn/GetOn");
        click("UI/MotoUI/Engine");
        frames(30);
    }

    // The laid-out interface at 1280x720, twice over a frame, so a panel that another shows
    // over a frame later (as a zone's panel would over a shop's) is caught.
    std::set<std::string> laidOut() {
        UiLayout::compute(*engine, UiLayout::screen(1280, 720));
        frames(1);
        std::set<std::string> shown;
        for (const UiItem& i : UiLayout::compute(*engine, UiLayout::screen(1280, 720))) shown.insert(i.object->path());
        return shown;
    }

    // While the zone shows anything, a way out of it (a close or leave button) is on the screen.
    void expectAWayOut(const std::string& zone, const std::string& step) {
        const std::set<std::string> shown = laidOut();
        bool panel = false, out = false;
        for (const std::string& p : shown)
            if (p.rfind(zone + "/", 0) == 0) {
                panel = true;
                const std::string name = p.substr(p.rfind('/') + 1);
                out = out || ((name == "Close" || name == "Leave") && object(p).getComponent<Button>());
            }
        if (panel) {
            EXPECT_TRUE(out) << "after \"" << step << "\" no way out of " << zone << " is on the screen";
        }
    }

    // The vehicle in use answers its controls: two seconds of full throttle take it away.
    void expectItDrivesOff() {
        const std::string path = vehiclePath();
        SceneObject& o = object(path);
        const Vec3 from = o.position();
        if (std::string(GetParam().vehicle) == "walker") {
            component<WalkingController>(path).setInput(1, 0);
        } else {
            VehicleController& v = component<VehicleController>(path);
            EXPECT_TRUE(v.takesInput());
            v.setInput(1, 0);
        }
        frames(120);
        if (auto* w = o.getComponent<WalkingController>()) w->setInput(0, 0);
        if (auto* v = o.getComponent<VehicleController>()) v->setInput(0, 0);
        EXPECT_GT(length(o.position() - from), 2.0f) << path << " did not move";
    }
};

TEST_P(TownShopsTest, EveryOrderOfEnteringBuyingAndLeavingEndsWithTheVehicleDrivable) {
    const Visit& v = GetParam();
    DataGame::Result = v.money;
    const std::string vehicle = vehiclePath();
    if (std::string(v.vehicle) == "car") getInTheCar();
    if (std::string(v.vehicle) == "moto") getOnTheMotorbike();
    const Vec3 away = object(vehicle).position() + Vec3{0, 0, 0};
    // Paths of a step are under the zone's group (the workshop's) or the zone itself.
    const std::string zone = v.zone;
    const std::string base = zone == "Zones/Workshop" ? Workshop + "/" : zone + "/";
    std::istringstream lines(v.steps);
    for (std::string line; std::getline(lines, line);) {
        SCOPED_TRACE(line);
        std::istringstream words(line);
        std::string verb, a, b;
        words >> verb >> a >> b;
        if (verb == "in") {
            object(vehicle).setPosition(object(zone).position() + Vec3{0, object(vehicle).position().y, 0});
            frames(3);
        } else if (verb == "away") {
            object(vehicle).setPosition(away);
            frames(3);
        } else if (verb == "click") {
            click(base + a);
        } else if (verb == "slide") {
            Slider& s = component<Slider>(base + a);
            s.setValue(std::stof(b));
            frames(3);
        } else if (verb == "getout") {
            click("UI/CarUI/GetOut");
        } else if (verb == "getin") {
            getInTheCar();
        } else if (verb == "shown" || verb == "hidden") {
            EXPECT_EQ(laidOut().count(base + a), verb == "shown" ? 1u : 0u) << base + a;
        } else if (verb == "kinematic") {
            EXPECT_EQ(component<Rigidbody>("Player").isKinematic, a == "true");
        } else if (verb == "money") {
            EXPECT_FLOAT_EQ(DataGame::Result, std::stof(a));
        } else if (verb == "wheels" || verb == "sound") {
            const Pecascarro& record = component<Pecascarro>("Player");
            EXPECT_EQ(store->getInt(verb == "wheels" ? record.keyrodas : record.keysom), std::stoi(a));
        } else if (verb == "store") {
            EXPECT_EQ(store->getInt(a), std::stoi(b)) << a;
        } else {
            FAIL() << "unknown step " << line;
        }
        expectAWayOut(zone, line);
    }
    object(vehicle).setPosition(away);
    frames(3);
    expectItDrivesOff();
    EXPECT_TRUE(loggedErrors().empty()) << loggedErrors().front();
}

INSTANTIATE_TEST_SUITE_P(Town, TownShopsTest, ::testing::ValuesIn(Visits),
                         [](const ::testing::TestParamInfo<Visit>& info) { return std::string(info.param.name); });

}  // namespace

// The town played as a player would: which camera shows the game while driving, riding, in the
// gas truck and in the workshop, and every button of every panel pressed once with nothing
// logged as an error.
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "shell/OffCanvas.h"
#include "shell/chamarcanvas.h"
#include "showroom/SelectionCar.h"
#include "support/EngineFixture.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

class TownPlayTest : public EngineFixture {
protected:
    void SetUp() override { open(); }

    // A fresh town with the first car picked, as the showroom leaves it; with every car the
    // showroom starts owned when asked.
    void open(bool everyCar = false) {
        if (everyCar)
            for (int n = 1; n <= ShowroomStartedCars; ++n) store->setFloat("Carro" + std::to_string(n), 1);
        loadSceneFile("cidade");
        frames(1);
        SelectionCar::carroatual = 0;
    }

    std::string currentCamera() {
        const Camera* c = Camera::current(*engine);
        return c ? c->object().path() : "no camera";
    }

    // The path of the next button to press: shown under one of roots, in neither set, a
    // panel's close button first (before a press moves the job on and hides the panel), paging
    // back after the buttons paging forward shows, and a way out of a shop or off the motorbike
    // last (after the buttons it leads away from).
    std::optional<std::string> nextButton(const std::vector<std::string>& roots, const std::set<std::string>& pressed,
                                          const std::set<std::string>& skip) {
        std::optional<std::string> best;
        int bestRank = 4;
        for (const std::string& root : roots)
            for (const Button* b : object(root).getComponentsInChildren<Button>()) {
                const std::string path = b->object().path();
                const std::string& name = b->object().name();
                const int rank = name == "Close" ? 0 : name == "Previous" ? 2 : name == "Leave" || name == "GetOff" ? 3 : 1;
                if (!pressed.count(path) && !skip.count(path) && rank < bestRank) best = path, bestRank = rank;
            }
        return best;
    }

    std::set<std::string> shownButtons(const std::string& root) {
        std::set<std::string> paths;
        for (const Button* b : object(root).getComponentsInChildren<Button>()) paths.insert(b->object().path());
        return paths;
    }

    // Presses each button shown under roots once, including those a press shows, until none is
    // left; when none is shown the vehicle (when given) drives out of the zone and back in, so a
    // panel a press closed or drove away from opens again as it would for a player.
    std::set<std::string> pressEveryButton(const std::vector<std::string>& roots, const std::set<std::string>& skip,
                                           const std::string& zone = "", const std::string& vehicle = "") {
        std::set<std::string> pressed;
        for (int guard = 0; guard < MaxPresses; ++guard) {
            std::optional<std::string> path = nextButton(roots, pressed, skip);
            if (!path && !vehicle.empty() && object(zone).activeInHierarchy()) {
                object(vehicle).setPosition(Away);
                frames(3);
                object(vehicle).setPosition(object(zone).position());
                frames(3);
                path = nextButton(roots, pressed, skip);
            }
            if (!path) break;
            pressed.insert(*path);
            const size_t before = loggedErrors().size();
            object(*path).getComponent<Button>()->click();
            frames(3);
            EXPECT_EQ(loggedErrors().size(), before) << *path << ": " << loggedErrors().back();
            EXPECT_NE(currentCamera(), MapCamera) << "after " << *path;
        }
        return pressed;
    }

    static constexpr int ShowroomStartedCars = 10;
    static constexpr const char* MapCamera = "Map/PlayerIcon/MapCamera";
    // Far from every zone, on the avenue's west end.
    static constexpr Vec3 Away{-200, 0, 3};
    // More buttons than any panel and the screen together hold.
    static constexpr int MaxPresses = 300;
};

TEST_F(TownPlayTest, TheViewFollowsThePlayerOnFootInEachVehicleAndNeverTheMap) {
    // The town starts on foot, seen from behind the walker.
    EXPECT_EQ(currentCamera(), "Walking/Person/Camera");
    object("Walking/Person").setPosition(object("Walking/Person").position() + Vec3{0, 0, 2});
    frames(3);
    EXPECT_EQ(currentCamera(), "Walking/Person/Camera");

    // On the motorbike, its own camera; off it, the walker's again.
    object("Walking/Person").setPosition(object("Moto").position() + Vec3{1, 0, 0});
    frames(3);
    object("Moto/GetOnZone/GetOn/GetOn").getComponent<Button>()->click();
    frames(3);
    EXPECT_EQ(currentCamera(), "Moto/Camera");
    object("UI/MotoUI/GetOff").getComponent<Button>()->click();
    frames(3);
    EXPECT_EQ(currentCamera(), "Walking/Person/Camera");

    // In the car, its chase camera, wherever it goes.
    object("Walking/Person").setPosition(object("Player/GetInZone").transformPoint({-1.8, 0, 0.3}));
    frames(3);
    ASSERT_TRUE(object("Player/GetInZone/GetIn/GetIn").getComponent<Button>()->click()) << "the get-in panel opens by the car's door";
    frames(3);
    EXPECT_EQ(currentCamera(), "Player/ChaseCamera");
    object("Player").setPosition({-100, 0, 3});
    frames(3);
    EXPECT_EQ(currentCamera(), "Player/ChaseCamera");

    // The gas job swaps the car for the truck, which brings its own camera; stopping gives the car back.
    object("Player").setPosition(object("Zones/GasDepot").position());
    frames(3);
    object("Zones/GasDepot/GasDepot/Work").getComponent<Button>()->click();
    frames(3);
    EXPECT_EQ(currentCamera(), "GasTruck/Truck/Camera");
    object("UI/Phone/StopGas").getComponent<Button>()->click();
    frames(3);
    EXPECT_EQ(currentCamera(), "Player/ChaseCamera");

    // Customising the trailer looks at the workshop's trailer; leaving comes back to the car.
    object("Player").setPosition(object("Zones/Hitch").position());
    frames(3);
    object("Zones/Hitch/Workshop/Customise").getComponent<Button>()->click();
    frames(3);
    EXPECT_EQ(currentCamera(), "Workshop/Camera");
    object("UI/Customise/Leave").getComponent<Button>()->click();
    frames(3);
    EXPECT_EQ(currentCamera(), "Player/ChaseCamera");
}

// Every zone of the town; a test below fails when the town gains one this list lacks.
const char* const ZoneNames[] = {"JobBoard",      "FreightPickUp", "FreightDelivery", "Hitch",         "Workshop",
                                 "WheelSelector", "MotoWorkshop",  "MotoPickUp",      "MotoDelivery",  "RidePickUp",
                                 "RideDropOff",   "GasDepot",      "GasDelivery",     "TowOffice",     "TowMoto",
                                 "TowYard",       "Home",          "ClothingStore",   "AppearanceShop"};

TEST_F(TownPlayTest, EveryZoneIsPressedThrough) {
    std::set<std::string> listed(std::begin(ZoneNames), std::end(ZoneNames));
    for (const ObjectRef& z : object("Zones").children()) EXPECT_TRUE(listed.count(z->name())) << z->path() << " is not in ZoneNames";
}

class TownZoneTest : public TownPlayTest, public ::testing::WithParamInterface<const char*> {
protected:
    // What opens the zone: the motorbike for a motorbike-only zone, the walking character or the
    // motorbike for a zone watching their tags, else the car.
    static std::string openedBy(const SceneObject& zone) {
        if (zone.getComponent<OffCanvas>()) return "Moto";
        if (const chamarcanvas* c = zone.getComponent<chamarcanvas>()) {
            if (c->nometag == "Person") return "Walking/Person";
            if (c->nometag == "Moto") return "Moto";
        }
        return "Player";
    }
};

// The zone is entered by the vehicle it opens for (the motorbike for a motorbike-only zone), a
// zone a job shows being switched on by hand, as the job would; the home panel with every car
// the showroom starts owned.
TEST_P(TownZoneTest, EveryButtonOfItsPanelsCanBePressedWithNoErrorLogged) {
    const std::set<std::string> onScreen = shownButtons("UI");
    const std::string path = std::string("Zones/") + GetParam();
    open(path == "Zones/Home");
    object(path).setActive(true);
    EXPECT_FALSE(pressEveryButton({path, "UI"}, onScreen, path, openedBy(object(path))).empty()) << "no panel opened";
}

INSTANTIATE_TEST_SUITE_P(Town, TownZoneTest, ::testing::ValuesIn(ZoneNames),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

TEST_F(TownPlayTest, TheMotorbikesButtonsCanBePressedWithNoErrorLogged) {
    const std::set<std::string> onScreen = shownButtons("UI");
    EXPECT_TRUE(pressEveryButton({"Moto", "UI"}, onScreen, "Moto/GetOnZone", "Walking/Person").count("UI/MotoUI/GetOff"));
}

TEST_F(TownPlayTest, TheButtonsOnScreenCanBePressedWithNoErrorLogged) {
    // The gas job's completion panel, as a full load delivered leaves it.
    object("UI/GasDone").setActive(true);
    EXPECT_TRUE(pressEveryButton({"UI"}, {}).count("UI/GasDone/Close"));
}

}  // namespace

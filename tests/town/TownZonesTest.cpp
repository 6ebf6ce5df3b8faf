// Each of the town's zones opens its panel for the way its job or shop is played, and for
// nothing else: entered by the car, the motorbike and the walking character in turn.
#include "platform/core/SceneObject.h"
#include "support/EngineFixture.h"

#include <string>

namespace {

enum Who { Car = 1, Moto = 2, OnFoot = 4 };

struct Zone {
    const char* name;
    int opensFor;
};

// The zones a job places (hidden until then) are switched on by hand, as the job would.
const Zone Zones[] = {
    {"JobBoard", Car},      {"FreightPickUp", Car},    {"FreightDelivery", Car},   {"Hitch", Car},
    {"Workshop", Car},      {"WheelSelector", Car},    {"MotoWorkshop", Moto},     {"MotoPickUp", Moto},
    {"MotoDelivery", Moto}, {"RidePickUp", Car},       {"RideDropOff", Car},       {"GasDepot", Car},
    {"GasDelivery", Car},   {"TowOffice", Car},        {"TowMoto", Moto},          {"TowYard", Car},
    {"Home", Car | Moto},   {"ClothingStore", OnFoot}, {"AppearanceShop", OnFoot},
};

class TownZonesTest : public EngineFixture {
protected:
    void SetUp() override {
        loadSceneFile("cidade");
        frames(1);
    }
};

TEST_F(TownZonesTest, EachZoneOpensItsPanelExactlyForTheVehicleItsJobIsPlayedWith) {
    const struct {
        Who who;
        const char* path;
        Vec3 away;  // far from every zone, apart from the others
    } movers[] = {{Car, "Player", {-200, 0, 3}}, {Moto, "Moto", {-200, 0.5, -60}}, {OnFoot, "Walking/Person", {-196, 0, 60}}};
    for (const auto& m : movers) object(m.path).setPosition(m.away);
    frames(3);
    for (const Zone& z : Zones) {
        const std::string zone = std::string("Zones/") + z.name;
        object(zone).setActive(true);
        ASSERT_FALSE(object(zone).children().empty()) << zone << " has no panel";
        const ObjectRef panel = object(zone).children().front();
        for (const auto& m : movers) {
            SCOPED_TRACE(zone + " entered by " + m.path);
            object(m.path).setPosition(object(zone).position() + Vec3(0, m.away.y, 0));
            frames(3);
            EXPECT_EQ(panel->activeInHierarchy(), (z.opensFor & m.who) != 0);
            object(m.path).setPosition(m.away);
            frames(3);
            EXPECT_FALSE(panel->activeInHierarchy());
        }
    }
}

TEST_F(TownZonesTest, EveryZoneOfTheTownIsInTheTable) {
    for (const ObjectRef& child : object("Zones").children()) {
        bool listed = false;
        for (const Zone& z : Zones) listed = listed || child->name() == z.name;
        EXPECT_TRUE(listed) << child->path();
    }
}

}  // namespace

// The road scrape: the scrape zone under the car against the road and the ramp (both "Pista").
#include "gadgets/RASPARGRAU.h"

#include "gadgets/GadgetsFixture.h"
#include "platform/audio/SoundSource.h"

namespace {

class RASPARGRAUTest : public GadgetsFixture {
protected:
    void SetUp() override {
        loadGadgets();
        frames(2);
    }
    bool scraping() { return active("Car/ScrapeSound") && component<SoundSource>("Car/ScrapeSound").isPlaying(); }
    void carAt(float x, float y) {
        object("Car").setPosition({x, y, 0});
        frames(2);
    }
};

TEST_F(RASPARGRAUTest, TouchingAnyRoadStartsTheScrapeAndLeavingAnyOneStopsIt) {
    EXPECT_FALSE(active("Car/ScrapeSound")) << "the car starts above the road";
    carAt(0, -0.4f);
    EXPECT_TRUE(scraping());
    carAt(0, 5);
    EXPECT_FALSE(active("Car/ScrapeSound"));

    carAt(10, -0.4f);  // on the road and on the ramp
    EXPECT_TRUE(scraping());
    carAt(30, -0.4f);  // off the ramp, still on the road
    EXPECT_FALSE(active("Car/ScrapeSound")) << "leaving one road collider stops the sound";
    carAt(10, -0.4f);
    EXPECT_TRUE(scraping()) << "entering the ramp again starts it, from the top of its clip";
}

}  // namespace

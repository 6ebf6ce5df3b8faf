// The motorbike's engine button: the start sound, the half-second sequence, the input flag,
// and presses during the wait.
#include "character/ligardesligarmoto.h"

#include "CharacterScene.h"
#include "platform/ui/Button.h"

namespace {

// Presses the engine button's handler, LDmoto, and counts frames through the start sequence,
// comparing condicao, the engine sounds, the rider's input and the button's label at each stage.
// The input flag comes on at the press, while condicao and the engine sounds wait for the sequence
// to end. Every frame count here rests on the frame time set in SetUp.
class ligardesligarmotoTest : public CharacterScene {
protected:
    void SetUp() override {
        // Nine frames make 0.45 s and ten make 0.5 s, so a test can look just before the end of
        // the wait and right at it.
        frameTime = 0.05f;  // whole steps of the half-second wait
        loadCharacterScene();
        frames(1);
    }
    ligardesligarmoto& ld() { return component<ligardesligarmoto>("Motorbike"); }
    bool takesInput() { return component<VehicleController>("Motorbike").inputEnabled; }
    // Expects the three engine sounds to agree, then answers for all of them with the first.
    bool sounds() {
        const bool first = activeSelf("Motorbike/Sounds/Engine1");
        EXPECT_EQ(activeSelf("Motorbike/Sounds/Engine2"), first);
        EXPECT_EQ(activeSelf("Motorbike/Sounds/Engine3"), first);
        return first;
    }
    bool startSound() { return component<SoundSource>("Motorbike/Sounds/Start").isPlaying(); }
};

TEST_F(ligardesligarmotoTest, StartsAfterHalfASecondStopsAndStartsAgain) {
    EXPECT_FALSE(takesInput());
    // The second round starts from what switching off left behind, so a stop that did not restore
    // the starting state shows up here.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        ld().LDmoto();
        EXPECT_TRUE(startSound());
        EXPECT_TRUE(takesInput()) << "the rider's input drives it from the press";
        frames(9);
        EXPECT_FALSE(ld().condicao) << "still starting at 0.45 s";
        EXPECT_FALSE(sounds());
        frames(1);
        EXPECT_TRUE(ld().condicao);
        EXPECT_TRUE(sounds());

        ld().LDmoto();
        EXPECT_FALSE(ld().condicao);
        EXPECT_FALSE(sounds());
        EXPECT_FALSE(takesInput());
        // Silenced by hand, so that in the next round a playing start sound can come only from the
        // new press.
        component<SoundSource>("Motorbike/Sounds/Start").stop();
    }
}

TEST_F(ligardesligarmotoTest, TwoPressesInTheWaitRunTwoSequencesAndTheEngineCannotStopUntilTheFirstEnds) {
    ld().LDmoto();
    // Four frames are 0.2 s, so the first sequence ends at 0.5 s and the second at 0.7 s.
    frames(4);
    component<SoundSource>("Motorbike/Sounds/Start").stop();
    ld().LDmoto();
    EXPECT_TRUE(startSound()) << "the second press plays the start sound again";
    EXPECT_FALSE(ld().condicao) << "a press while starting does not switch the engine off";
    EXPECT_TRUE(takesInput());

    frames(6);  // 0.5 s after the first press
    EXPECT_TRUE(ld().condicao);
    EXPECT_TRUE(sounds());

    ld().LDmoto();  // off, before the second sequence has ended
    EXPECT_FALSE(sounds());
    EXPECT_FALSE(takesInput());
    // Fourteen frames since the first press, 0.7 s, which is half a second after the second one.
    frames(4);  // the second sequence ends and runs the engine sounds again
    EXPECT_TRUE(ld().condicao);
    EXPECT_TRUE(sounds());
    EXPECT_FALSE(takesInput()) << "only a press gives the rider's input back";
}

TEST_F(ligardesligarmotoTest, DeactivatingTheMotorbikeEndsAStartingSequence) {
    ld().LDmoto();
    object("Motorbike").setActive(false);
    // Twelve frames are 0.6 s, longer than the wait, so a sequence that kept running on the
    // inactive bike would have set condicao by now.
    frames(12);
    object("Motorbike").setActive(true);
    frames(1);
    EXPECT_FALSE(ld().condicao);
    EXPECT_FALSE(sounds());
}

TEST_F(ligardesligarmotoTest, TheButtonSaysWhatAPressDoes) {
    const Button& button = component<Button>("MotoUI/Engine");
    const auto shows = [&](const char* label, bool lit) {
        EXPECT_EQ(button.label, label);
        EXPECT_EQ(button.lit, lit);
    };
    shows("Ligar", false);
    ld().LDmoto();
    shows("Ligar", false);  // starting
    frames(10);
    shows("Desligar", true);
    ld().LDmoto();
    shows("Ligar", false);
}

}  // namespace

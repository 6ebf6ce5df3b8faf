// The interface layer's input, without a GL context: taps call a button's bindings as the
// headless `click` does, switched-off and hidden buttons are inert, sliders follow a drag, text
// fields take typing, folded panels unfold, modal panels shield what is under them, the focus
// moves with Tab, arrows and the d-pad, and Esc opens the pause menu.
#include "platform/overlay/UiLayer.h"

#include "platform/input/Bindings.h"
#include "platform/services/Settings.h"

#include "platform/ui/InputField.h"
#include "platform/ui/PauseMenu.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/Slider.h"
#include "support/EngineFixture.h"
#include "platform/ui/UiTarget.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <unistd.h>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class UiLayerTest : public EngineFixture {
protected:
    UiLayerTest() {
        UiTarget::registerKind();
        loadScene("s", R"({"objects": [
            {"id": "target", "name": "Target", "components": [{"kind": "UiTarget"}]},
            {"id": "ui", "name": "UI", "children": [
                {"id": "a", "name": "A", "components": [{"kind": "Button", "label": "A", "onClick": [{"target": "target", "call": "UiTarget.Say", "arg": "a"}]},
                    {"kind": "RectLayout", "offset": [100, 100, 300, 144]}]},
                {"id": "b", "name": "B", "components": [{"kind": "Button", "enabled": false, "label": "B", "onClick": [{"target": "target", "call": "UiTarget.Say", "arg": "b"}]},
                    {"kind": "RectLayout", "offset": [100, 200, 300, 244]}]},
                {"id": "c", "name": "C", "active": false, "components": [{"kind": "Button", "label": "C", "onClick": [{"target": "target", "call": "UiTarget.Say", "arg": "c"}]},
                    {"kind": "RectLayout", "offset": [100, 300, 300, 344]}]},
                {"id": "d", "name": "D", "components": [{"kind": "Button", "label": "D", "onClick": [{"target": "target", "call": "UiTarget.Say", "arg": "d"}]},
                    {"kind": "RectLayout", "offset": [400, 100, 600, 144]}]},
                {"id": "slider", "name": "Slider", "components": [{"kind": "Slider", "minValue": 0, "maxValue": 10,
                    "onValueChanged": [{"target": "target", "call": "UiTarget.Amount"}]}, {"kind": "RectLayout", "offset": [400, 200, 624, 244]}]},
                {"id": "field", "name": "Field", "components": [{"kind": "InputField", "onEndEdit": [{"target": "target", "call": "UiTarget.Say"}]},
                    {"kind": "RectLayout", "offset": [400, 300, 600, 344]}]},
                {"id": "fold", "name": "Fold", "components": [{"kind": "RectLayout", "anchor": [1, 1, 1, 1], "offset": [-200, -200, -10, -10],
                    "collapsible": true, "title": "Links", "flow": "column"}], "children": [
                    {"id": "e", "name": "E", "components": [{"kind": "Button", "label": "E", "onClick": [{"target": "target", "call": "UiTarget.Say", "arg": "e"}]},
                        {"kind": "RectLayout", "anchor": [0, 0, 1, 0], "offset": [0, 0, 0, 44]}]}]}
            ]},
            {"id": "pause", "name": "PauseMenu", "components": [{"kind": "PauseMenu", "panel": "pause-panel"}], "children": [
                {"id": "pause-panel", "name": "Panel", "components": [{"kind": "RectLayout", "anchor": [0, 0, 1, 1], "modal": true}], "children": [
                    {"id": "resume", "name": "Resume", "components": [{"kind": "Button", "label": "Continuar", "onClick": [{"target": "pause", "call": "PauseMenu.Resume"}]},
                        {"kind": "RectLayout", "offset": [500, 500, 700, 544]}]}]}]}]})");
        frames(1);
    }

    // A tap at reference pixels on a 1280x720 window, or at half that on a 640x360 one.
    void tap(float x, float y, int height = 720, bool touch = false) {
        const float s = float(height) / 720;
        ui.pointer({x * s, y * s, true, touch});
        ui.draw(*engine, height * 16 / 9, height, 0);
        ui.pointer({x * s, y * s, false, touch});
        ui.draw(*engine, height * 16 / 9, height, 0);
    }
    void press(const std::string& key) {
        ui.key(key, true);
        ui.key(key, false);
        ui.draw(*engine, 1280, 720, 0);
    }

    UiLayer ui;
};

TEST_F(UiLayerTest, ATapCallsTheButtonsBindingsAtAnyWindowSizeAndOnlyOnShownSwitchedOnButtons) {
    tap(150, 120);
    tap(150, 120, 360);  // the same place on a smaller window
    tap(150, 220);       // switched off: visible, inert
    tap(150, 320);       // hidden
    tap(50, 50);         // nothing there
    EXPECT_THAT(UiTarget::calls, ElementsAre("Say a", "Say a"));
    // Going down on one button and up on another clicks neither.
    ui.pointer({150, 120, true, false});
    ui.draw(*engine, 1280, 720, 0);
    ui.pointer({450, 120, false, false});
    ui.draw(*engine, 1280, 720, 0);
    EXPECT_EQ(UiTarget::calls.size(), 2u);
}

TEST_F(UiLayerTest, SlidersFollowTheDragAndFieldsTakeTypingUntilReturn) {
    ui.pointer({412, 220, true, false});  // the knob's left end is the minimum
    ui.draw(*engine, 1280, 720, 0);
    EXPECT_FLOAT_EQ(component<Slider>("UI/Slider").value(), 0);
    ui.pointer({512, 220, true, false});
    ui.draw(*engine, 1280, 720, 0);
    EXPECT_FLOAT_EQ(component<Slider>("UI/Slider").value(), 5);
    ui.pointer({900, 220, false, false});
    ui.draw(*engine, 1280, 720, 0);
    EXPECT_FLOAT_EQ(component<Slider>("UI/Slider").value(), 10);

    UiTarget::calls.clear();
    tap(450, 320);
    EXPECT_TRUE(ui.wantsKeyboard());
    ui.text("Olá");
    ui.text("x");
    press("backspace");
    press("return");
    EXPECT_FALSE(ui.wantsKeyboard());
    EXPECT_EQ(component<InputField>("UI/Field").text, "Olá");
    EXPECT_THAT(UiTarget::calls, ElementsAre("Say Olá"));
}

TEST_F(UiLayerTest, AFoldedPanelUnfoldsOnItsHeadingAndFoldsOnATapOutside) {
    // Folded: only the heading, a 44 px strip along the bottom, shows.
    tap(1180, 690);
    EXPECT_TRUE(component<RectLayout>("UI/Fold").unfolded);
    tap(1180, 540);  // E, the first child, under the panel's top
    EXPECT_THAT(UiTarget::calls, ElementsAre("Say e"));
    tap(150, 120);  // outside: folds, and A is not clicked
    EXPECT_FALSE(component<RectLayout>("UI/Fold").unfolded);
    EXPECT_THAT(UiTarget::calls, ElementsAre("Say e"));
}

TEST_F(UiLayerTest, EscapeOpensThePauseMenuWhichShieldsTheRestUntilResumed) {
    press("escape");
    EXPECT_TRUE(PauseMenu::openIn(*engine));
    tap(150, 120);  // A is under the modal panel
    EXPECT_THAT(UiTarget::calls, IsEmpty());
    // The focus reaches only what the pause menu shows.
    press("tab");
    EXPECT_EQ(ui.focusedPath(), "PauseMenu/Panel/Resume");
    press("return");
    EXPECT_FALSE(PauseMenu::openIn(*engine));
    press("pad_start");
    EXPECT_TRUE(PauseMenu::openIn(*engine));
    tap(600, 520);
    EXPECT_FALSE(PauseMenu::openIn(*engine));
}

TEST_F(UiLayerTest, FocusMovesBetweenShownSwitchedOnControlsAndActivates) {
    press("tab");
    EXPECT_EQ(ui.focusedPath(), "UI/A");
    press("right");
    EXPECT_EQ(ui.focusedPath(), "UI/D");
    press("pad_dpdown");
    EXPECT_EQ(ui.focusedPath(), "UI/Slider");
    press("right");  // on a slider, left and right move its value
    EXPECT_FLOAT_EQ(component<Slider>("UI/Slider").value(), 1);
    press("left");
    press("pad_dpleft");
    EXPECT_FLOAT_EQ(component<Slider>("UI/Slider").value(), 0);
    press("up");
    EXPECT_EQ(ui.focusedPath(), "UI/D");
    press("left");
    EXPECT_EQ(ui.focusedPath(), "UI/A");
    press("pad_a");
    EXPECT_THAT(UiTarget::calls, ElementsAre("Amount 1", "Amount 0", "Say a"));
    // B under A is switched off: the focus passes it by.
    press("down");
    EXPECT_EQ(ui.focusedPath(), "UI/Slider");
}

TEST_F(UiLayerTest, AnActionReboundInTheControlsListHoldsAfterARestart) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("vilarejo-controls-" + std::to_string(::getpid()) + ".json");
    std::filesystem::remove(file);
    std::vector<std::string> problems;
    Settings::global().load(file, problems);
    Bindings::global().load(file, problems);
    press("escape");
    component<PauseMenu>("PauseMenu").ShowControls();
    EXPECT_TRUE(ui.wantsKeyboard() == false);
    // The headlights' row, the seventh of the first column: its keyboard cell, then "k".
    tap(460, 440);
    EXPECT_TRUE(ui.wantsKeyboard());  // waiting for the key: the game does not get it
    press("pad_y");                   // another device's input: still waiting
    press("k");
    EXPECT_THAT(Bindings::global().get("lights", InputDevice::Keyboard), ElementsAre("k"));
    // Its gamepad cell, then the gamepad's Y (taken from the camera, so one press does one thing).
    tap(570, 440);
    press("pad_y");
    EXPECT_THAT(Bindings::global().get("lights", InputDevice::Gamepad), ElementsAre("y"));
    EXPECT_THAT(Bindings::global().get("camera", InputDevice::Gamepad), IsEmpty());
    // Escape leaves the list, then the pause menu.
    press("escape");
    EXPECT_FALSE(component<PauseMenu>("PauseMenu").controlsShown());
    EXPECT_TRUE(PauseMenu::openIn(*engine));

    // A new run reads them back.
    Settings::global().reset();
    Bindings::global().reset();
    EXPECT_THAT(Bindings::global().get("lights", InputDevice::Keyboard), ElementsAre("l"));
    Settings::global().load(file, problems);
    Bindings::global().load(file, problems);
    EXPECT_THAT(problems, IsEmpty());
    EXPECT_THAT(Bindings::global().get("lights", InputDevice::Keyboard), ElementsAre("k"));
    EXPECT_THAT(Bindings::global().get("lights", InputDevice::Gamepad), ElementsAre("y"));
    Bindings::global().reset();
    std::filesystem::remove(file);
}

}  // namespace

// What the player did to the interface, told to whoever listens (the play recorder): a tap on a
// button that reached it, a slider moved, a text field typed into, the pause menu opened or
// closed by a key (Escape, a gamepad's Start). Nothing listens by default.
#pragma once
#include <functional>
#include <string>

class SceneObject;

struct UiEvents {
    enum class Kind { Click, Slide, Type, Pause };
    // `value` is the slider's new value, the typed text ("" for a click), or what a key did to
    // the pause menu: "open", "resume" or "hide-controls".
    using Observer = std::function<void(Kind, SceneObject&, const std::string& value)>;
    inline static Observer observer;

    static void tell(Kind kind, SceneObject& o, const std::string& value) {
        if (observer) observer(kind, o, value);
    }
};

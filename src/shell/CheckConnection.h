// The connectivity gate: shows a group of buttons only while the device has a network. Its
// object is kept across scene loads, so the group must be part of the same kept tree. Coming
// back to a scene that holds a gate keeps the gate already there: the new copy and its buttons
// go, instead of a second gate stacking its buttons on the first at every visit.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"

class CheckConnection : public Component {
public:
    // Whether the device reported a network on the last frame, and the opposite.
    bool Conected = false;
    bool NotConected = false;
    // Scene-configured.
    ObjectRef Botoes;

    static void describe(ComponentType<CheckConnection>& type);

protected:
    void onCreate() override;
    void onFrame() override;
    void onSceneLoaded(int buildIndex) override;

private:
    // Scene loads this gate has lived through (its own included).
    int loadsSeen_ = 0;
};

// The connectivity gate: shows a group of buttons only while the device has a network. Its
// object is kept across scene loads, so the group must be part of the same kept tree.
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
};

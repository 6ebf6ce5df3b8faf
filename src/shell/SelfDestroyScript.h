// Removes its own object three seconds after it starts (temporary effects and markers).
#pragma once
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"

class SelfDestroyScript : public Component {
public:
    static constexpr float LifetimeSeconds = 3;

    static void describe(ComponentType<SelfDestroyScript>&) {}

protected:
    void onStart() override;
};

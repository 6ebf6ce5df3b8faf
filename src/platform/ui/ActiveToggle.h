// A control's switch for one object: each call shows the object if it is hidden, hides it if shown.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Handles.h"

class ActiveToggle : public Component {
public:
    // Scene-configured.
    ObjectRef target;  // the object switched on and off

    void toggle();

    static void describe(ComponentType<ActiveToggle>& type);
};

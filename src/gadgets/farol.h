// Headlights switched on and off by one button.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"

class farol : public Component {
public:
    // Scene-configured.
    ObjectRef farois;

    void ligaredesligarfarol();

    static void describe(ComponentType<farol>& type);
};

// The graphics quality buttons: Graficos1 ... Graficos6 apply quality presets 0 ... 5.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"

class graficos2 : public Component {
public:
    // Graficos1 ... Graficos6 are registered on this, with the preset index 0 ... 5.
    void Graficos(int preset);

    static void describe(ComponentType<graficos2>& type);
};

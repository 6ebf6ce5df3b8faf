// A quit button's component.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"

// Holds no state of its own; its operation acts on the component's engine.
class ApplicationManager : public Component {
public:
    void Quit();

    static void describe(ComponentType<ApplicationManager>& type);
};

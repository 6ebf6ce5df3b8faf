// The menu's buttons: change to a scene by name, and quit the app.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"

#include <string>

class Menu : public Component {
public:
    // Loads the named scene at the end of this frame; a missing or refused scene is logged and
    // the current one stays.
    void ChangeScene(const std::string& value);
    void fecharapp();

    static void describe(ComponentType<Menu>& type);
};

// An interaction zone that shows a panel while the player's motorbike ("Moto") is inside.
#pragma once
#include "platform/core/ComponentRegistry.h"
#include "shell/ZonePanel.h"

#include <string>

class OffCanvas : public ZonePanel {
public:
    bool ToDentro = false;
    // Scene-configured.
    ObjectRef Canvas1;

    static void describe(ComponentType<OffCanvas>& type);

protected:
    const ObjectRef& panel() const override { return Canvas1; }
    void mark(const std::string& tag, bool inside) override;
    bool occupied() const override { return ToDentro; }
    void clear() override { ToDentro = false; }
};

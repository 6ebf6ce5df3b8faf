// An interaction zone that shows a panel while the player ("Player") or the player's
// motorbike ("Moto") is inside; its close button hides the panel until the next entry.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/ui/Button.h"

#include <string>

class chamarcanvassemtag : public Component {
public:
    bool ToDentroplayer = false;
    bool todentromoto = false;
    // Scene-configured.
    ObjectRef Canvas1;
    Ref<Button> desativaracanvas;

    static void describe(ComponentType<chamarcanvassemtag>& type);

protected:
    void onStart() override;
    void onFrame() override;
    void onZoneEnter(Collider& other, const std::string& tag) override;
    void onZoneExit(Collider& other, const std::string& tag) override;

private:
    void todentrof();
};

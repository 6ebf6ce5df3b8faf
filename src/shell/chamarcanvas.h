// An interaction zone that shows a panel while a collider with the scene's tag is inside;
// its close button hides the panel until the next entry.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/ui/Button.h"

#include <string>

class chamarcanvas : public Component {
public:
    // A watched collider is inside, and the panel is shown.
    bool ToDentro = false;
    // Scene-configured.
    ObjectRef Canvas1;
    std::string nometag;
    Ref<Button> desativaracanvas;

    void todentrofalse();

    static void describe(ComponentType<chamarcanvas>& type);

protected:
    void onStart() override;
    void onFrame() override;
    void onZoneEnter(Collider& other, const std::string& tag) override;
    void onZoneExit(Collider& other, const std::string& tag) override;

private:
    void todentrof();
};

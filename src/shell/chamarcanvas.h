// An interaction zone that shows a panel while a collider with the scene's tag is inside;
// its close button hides the panel until the next entry.
#pragma once
#include "platform/core/ComponentRegistry.h"
#include "shell/ZonePanel.h"

#include <string>

class chamarcanvas : public ZonePanel {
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
    const ObjectRef& panel() const override { return Canvas1; }
    const Ref<Button>* closeButton() const override { return &desativaracanvas; }
    void mark(const std::string& tag, bool inside) override;
    bool occupied() const override { return ToDentro; }
    void clear() override { ToDentro = false; }
};

// An interaction zone that shows a panel while the player ("Player") or the player's
// motorbike ("Moto") is inside; its close button hides the panel until the next entry.
#pragma once
#include "platform/core/ComponentRegistry.h"
#include "shell/ZonePanel.h"

#include <string>

class chamarcanvassemtag : public ZonePanel {
public:
    bool ToDentroplayer = false;
    bool todentromoto = false;
    // Scene-configured.
    ObjectRef Canvas1;
    Ref<Button> desativaracanvas;

    static void describe(ComponentType<chamarcanvassemtag>& type);

protected:
    const ObjectRef& panel() const override { return Canvas1; }
    const Ref<Button>* closeButton() const override { return &desativaracanvas; }
    void mark(const std::string& tag, bool inside) override;
    bool occupied() const override { return ToDentroplayer || todentromoto; }
    void clear() override { ToDentroplayer = todentromoto = false; }
};

// What every interaction zone that opens a panel shares: the panel is shown while a watched
// collider is inside, and a close button, where the zone has one, hides it until the next
// entry. Each zone keeps its panel, button and flags as scene fields of its own kind and says
// here which tags it watches; this base is no kind of its own.
#pragma once
#include "platform/core/Component.h"
#include "platform/ui/Button.h"

#include <string>

class ZonePanel : public Component {
protected:
    // The zone's panel and, where it has one, its close button.
    virtual const ObjectRef& panel() const = 0;
    virtual const Ref<Button>* closeButton() const { return nullptr; }
    // A collider with `tag` came in (true) or went out (false): set the flag the tag names.
    // A flag, not a count: leaving one of two watched colliders that overlap clears it.
    virtual void mark(const std::string& tag, bool inside) = 0;
    // Whether any flag is set.
    virtual bool occupied() const = 0;
    // Every flag false (the close button).
    virtual void clear() = 0;

    void onStart() override;
    void onFrame() override;
    void onZoneEnter(Collider& other, const std::string& tag) override;
    void onZoneExit(Collider& other, const std::string& tag) override;
    // A zone switched off hears no exits while it is off: it forgets who was inside, and on
    // coming back learns again from the entries of what is inside then.
    void onDisable() override;
};

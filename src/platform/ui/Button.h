// A button: a tap calls its scene bindings, then the listeners code added. A button whose
// component is switched off stays visible but its taps do nothing; a hidden one (object
// inactive) cannot be tapped at all.
#pragma once
#include "platform/core/Binding.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"

#include <functional>
#include <string>
#include <vector>

class Button : public Component {
public:
    // Scene-configured.
    std::vector<Binding> onClick;
    std::string label;
    // A switch that is on (headlights, an indicator): drawn lit. Set by what it switches.
    bool lit = false;

    // Adds a listener owned by `owner`; it is dropped once the owner is destroyed.
    void addListener(Component& owner, std::function<void()> fn);
    void removeAllListeners() { listeners_.clear(); }
    size_t listenerCount() const { return listeners_.size(); }

    // Whether a tap would reach anything: enabled and active in the hierarchy.
    bool interactable() const { return isActiveAndEnabled(); }
    // A tap. Returns false (and does nothing) when the button is not interactable.
    bool click();

    void copyExtrasFrom(const Component& source, const std::function<ObjectRef(const ObjectRef&)>& remap) override;
    static void describe(ComponentType<Button>& type);

private:
    struct Listener {
        ComponentRef owner;
        std::function<void()> fn;
    };
    std::vector<Listener> listeners_;
};

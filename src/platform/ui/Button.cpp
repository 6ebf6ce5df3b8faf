// Button taps: scene bindings first, then code listeners.
#include "platform/ui/Button.h"

#include "platform/core/Engine.h"
#include "platform/ui/UiEvents.h"

// Runs a tap in a fixed order: the Click event goes out first, then the scene bindings, then the
// code listeners in the order they were added, each guarded under its owner.
void Button::addListener(Component& owner, std::function<void()> fn) { listeners_.push_back({ComponentRef(&owner), std::move(fn)}); }

bool Button::click() {
    if (!interactable()) return false;
    UiEvents::tell(UiEvents::Kind::Click, object(), {});
    invokeBindings(onClick);
    // Pruned after the bindings have run, so an owner destroyed by one of them is dropped as well.
    std::erase_if(listeners_, [](const Listener& l) { return !l.owner; });
    // A listener may add or clear listeners, which would upset a loop over the member itself.
    const std::vector<Listener> calls = listeners_;
    for (const Listener& l : calls)
        if (Component* owner = l.owner.get()) engine().guarded(owner, "click listener", l.fn);
    return true;
}

void Button::copyExtrasFrom(const Component&, const std::function<ObjectRef(const ObjectRef&)>&) {
    // Code listeners belong to the running components that added them; copies start without.
}

void Button::describe(ComponentType<Button>& type) {
    type.field("onClick", &Button::onClick).setOptional();
    type.field("label", &Button::label).setOptional();
    type.field("lit", &Button::lit).setOptional();
    type.operation(
        "click", +[](Button& b) { b.click(); });
}

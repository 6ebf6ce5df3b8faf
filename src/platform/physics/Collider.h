// The base of every collider. A collider marked isTrigger is a trigger zone: it reports the
// colliders that enter and leave it (zone-enter / zone-exit hooks on the components of both
// objects, each receiving the other collider and its object's tag) instead of blocking them.
// Switching the component off, deactivating or destroying its object makes it leave every zone.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/physics/Bounds.h"

class Rigidbody;

class Collider : public Component {
public:
    // Scene-configured.
    bool isTrigger = false;
    Vec3 center{0, 0, 0};

    // The body this collider belongs to: on its object or the nearest parent; null when static.
    Rigidbody* attachedRigidbody() const;
    // The tag of the collider's object, as zone hooks pass it.
    const std::string& tag() const;
    // The collider's extent in the world.
    virtual Bounds worldBounds() const = 0;

    // Registers the fields every collider shares; each kind calls it from its describe.
    template <class T>
    static void describeCommon(ComponentType<T>& type) {
        type.field("isTrigger", &T::isTrigger).setOptional();
        type.field("center", &T::center).setOptional();
    }

    void onEnable() override;
    void onDisable() override;
};

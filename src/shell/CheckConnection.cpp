// The connectivity gate.
#include "shell/CheckConnection.h"

#include "platform/core/SceneObject.h"
#include "platform/services/Application.h"
#include "platform/core/Log.h"

namespace {
const SceneObject& rootOf(const SceneObject& o) {
    const SceneObject* r = &o;
    while (r->parentObject()) r = r->parentObject();
    return *r;
}
}  // namespace

void CheckConnection::onCreate() {
    // A gate kept from an earlier scene is already showing these buttons.
    bool keptBefore = false;
    engine().forEachComponent<CheckConnection>([&](const CheckConnection& other) {
        if (&other != this && other.loadsSeen_ > 0 && other.object().keptAcrossLoads()) keptBefore = true;
    });
    if (keptBefore) {
        engine().destroy(&object());
        return;
    }
    object().keepAcrossLoads();
    // Only the kept tree survives a load: a group elsewhere would be gone after the next one.
    if (SceneObject* b = Botoes.get(); b && &rootOf(*b) != &rootOf(object()))
        logWarning(object().path() + ": CheckConnection.Botoes: " + b->path() + " is outside the kept tree of " + rootOf(object()).path() +
                   ", so it is lost at the next scene load");
}

void CheckConnection::onFrame() {
    const bool reachable = Application::of(engine()).networkReachable();
    Conected = reachable;
    NotConected = !reachable;
    if (SceneObject* b = Botoes.get()) b->setActive(reachable);
}

void CheckConnection::onSceneLoaded(int) { ++loadsSeen_; }

void CheckConnection::describe(ComponentType<CheckConnection>& type) { type.field("Botoes", &CheckConnection::Botoes); }

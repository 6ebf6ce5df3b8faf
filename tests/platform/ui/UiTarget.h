// A target for interface bindings in the ui tests: records each operation it receives.
#pragma once
#include "platform/core/ComponentRegistry.h"
#include "platform/core/NumberFormat.h"
#include "platform/core/SceneObject.h"

#include <string>
#include <vector>

// Stands in for whatever a ui binding would call: five operations, reachable by name through the
// component registry, each append one line of text to a static list shared by every instance.
// Registering the kind also empties that list, so a test starts without records left by an earlier
// one.
class UiTarget : public Component {
public:
    inline static std::vector<std::string> calls;

    void hit() { calls.push_back("Hit"); }
    void count(int n) { calls.push_back("Count " + std::to_string(n)); }
    void amount(float v) { calls.push_back("Amount " + formatFloat(v)); }
    void say(const std::string& s) { calls.push_back("Say " + s); }
    // An empty reference is recorded as "Pick (none)".
    void pick(ObjectRef o) { calls.push_back("Pick " + (o ? o->name() : std::string("(none)"))); }

    static void describe(ComponentType<UiTarget>& type) {
        type.operation("Hit", &UiTarget::hit);
        type.operation("Count", &UiTarget::count);
        type.operation("Amount", &UiTarget::amount);
        type.operation("Say", &UiTarget::say);
        type.operation("Pick", &UiTarget::pick);
    }
    static void registerKind() {
        ComponentRegistry::global().add<UiTarget>("UiTarget");
        calls.clear();
    }
};

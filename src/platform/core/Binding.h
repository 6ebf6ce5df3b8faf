// A control's binding to `component.operation` on a scene object, with an optional fixed
// argument, as scene files write them for buttons and sliders.
#pragma once
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Handles.h"

#include <string>
#include <vector>

struct Binding {
    ObjectRef target;
    std::string component;
    std::string operation;
    OpArg arg;
    bool operator==(const Binding& o) const {
        return target == o.target && component == o.component && operation == o.operation && arg == o.arg;
    }
};

// Calls each binding in order. `dynamic` is the control's own value (a slider's), passed to
// bindings that give no argument of their own. A binding whose target is gone is skipped.
void invokeBindings(const std::vector<Binding>& bindings, const OpArg& dynamic = {});

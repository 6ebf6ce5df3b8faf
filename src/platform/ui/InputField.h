// A text input field: the text the player typed. Typing replaces the text and calls the
// scene bindings of onEndEdit.
#pragma once
#include "platform/core/Binding.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"

#include <string>
#include <vector>

class InputField : public Component {
public:
    std::string text;
    std::string placeholder;
    std::vector<Binding> onEndEdit;
    // What is typed here is a secret (a money code): a recording says that it was typed, never
    // what. The components that read a code mark their field so themselves.
    bool secret = false;

    // What a player's typing does: nothing when the field is hidden or switched off.
    bool type(const std::string& typed);

    static void describe(ComponentType<InputField>& type);
};

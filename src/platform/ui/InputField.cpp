// Text input fields.
#include "platform/ui/InputField.h"

#include "platform/ui/UiEvents.h"

// Takes typed text as a whole replacement: the field is updated before the Type event and the
// onEndEdit bindings, so whatever they run reads the new text.
bool InputField::type(const std::string& typed) {
    if (!isActiveAndEnabled()) return false;
    text = typed;
    UiEvents::tell(UiEvents::Kind::Type, object(), text);
    invokeBindings(onEndEdit, text);
    return true;
}

void InputField::describe(ComponentType<InputField>& t) {
    t.field("text", &InputField::text).setOptional();
    t.field("placeholder", &InputField::placeholder).setOptional();
    t.field("onEndEdit", &InputField::onEndEdit).setOptional();
    t.field("secret", &InputField::secret).setOptional();
}

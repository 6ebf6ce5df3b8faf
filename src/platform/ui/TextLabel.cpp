// Text label registration.
#include "platform/ui/TextLabel.h"

// Registers text and colour, both optional, for scenes to set.
void TextLabel::describe(ComponentType<TextLabel>& type) {
    type.field("text", &TextLabel::text).setOptional();
    type.field("color", &TextLabel::color).setOptional();
}

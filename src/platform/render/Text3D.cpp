// 3D text label registration.
#include "platform/render/Text3D.h"

// Registers the label's text, colour and size by name, each marked as optional.
void Text3D::describe(ComponentType<Text3D>& type) {
    type.field("text", &Text3D::text).setOptional();
    type.field("color", &Text3D::color).setOptional();
    type.field("size", &Text3D::size).setOptional();
}

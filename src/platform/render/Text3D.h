// A text label placed in the 3D scene (a floating price or name tag): text and colour.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"

#include <string>

class Text3D : public Component {
public:
    std::string text;
    Color color{1, 1, 1, 1};
    float size = 1;

    static void describe(ComponentType<Text3D>& type);
};

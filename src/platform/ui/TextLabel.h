// A text label of the on-screen interface: text and colour. Drawn by the renderer.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"

#include <string>

class TextLabel : public Component {
public:
    std::string text;
    Color color{1, 1, 1, 1};

    static void describe(ComponentType<TextLabel>& type);
};

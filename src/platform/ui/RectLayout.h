// Where an interface object sits on the screen: a rectangle relative to its parent's (the
// nearest ancestor with a layout, else the screen), given by anchors and offsets in reference
// pixels of a 1280x720 screen that scale with the window's height. A panel may instead flow
// its children in a row or a column, each child keeping its own size.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"

#include <string>
#include <vector>

class RectLayout : public Component {
public:
    // Scene-configured.
    // Fractions of the parent's rectangle, left, top, right, bottom (0 is the left or top edge).
    std::vector<float> anchor{0, 0, 0, 0};
    // Reference pixels added to the anchored left, top, right and bottom edges.
    std::vector<float> offset{0, 0, 0, 0};
    // "" places each child by its own anchors; "row" or "column" lines the shown children up
    // from the top left, each child as large as its offsets say ("row" children whose top and
    // bottom anchors differ take the row's full height, "column" ones likewise the width).
    std::string flow;
    float spacing = 0;  // between flowed children, reference pixels
    float padding = 0;  // inside the rectangle, around flowed children
    Color background{0, 0, 0, 0};  // drawn behind the children (transparent: none)
    // A panel's heading, drawn across its top (flowed children start below it); on a control,
    // its caption, drawn in the CaptionWidth to its left (a column's flow leaves that room).
    std::string title;
    bool large = false;  // the text in the large size (a menu's title, a price)

    static constexpr float TitleHeight = 30;
    static constexpr float CaptionWidth = 110;
    // Text sizes in reference pixels.
    static constexpr float TextSize = 18;
    static constexpr float LargeTextSize = 30;

    static void describe(ComponentType<RectLayout>& type);
};

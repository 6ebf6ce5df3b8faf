// Where an interface object sits on the screen: a rectangle relative to its parent's (the
// nearest ancestor with a layout, else the screen), given by anchors and offsets in reference
// pixels of a 1280x720 screen that scale with the window's height. A panel may instead flow
// its children in a row or a column, each child keeping its own size.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"

#include <cstdint>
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
    // A column as tall as its shown children need (its top stays), never taller than laid out.
    bool fit = false;
    Color background{0, 0, 0, 0};  // drawn behind the children (transparent: none)
    // A panel's heading, drawn across its top (flowed children start below it); on a control,
    // its caption, drawn in the `captionWidth` to its left (a column's flow leaves that room).
    std::string title;
    // The room of a control's caption, in reference pixels.
    float captionWidth = CaptionWidth;
    bool large = false;    // the text in the large size (a menu's title, a price)
    bool centred = false;  // a label's text centred in its rectangle (else from its left edge)
    // A panel over everything drawn before it (a full-screen advert): what lies under it takes
    // no taps while it shows.
    bool modal = false;
    // A panel shown folded to its heading, a button along its bottom edge; a tap on it unfolds
    // the children above it, over everything else, until the next tap on it or outside it.
    bool collapsible = false;

    // Panels sharing a slot take turns in one place: of those shown, only the one shown last is
    // laid out (a parked car keeps its zone's panel open while the rider stops in another zone).
    std::string slot;

    // Whether a collapsible panel is unfolded now (the interface's state, not the scene's).
    mutable bool unfolded = false;
    // When a slot's panel began to show, and the last layout that saw it shown (layout counts).
    mutable uint64_t slotShownAt = 0;
    mutable uint64_t slotSeenAt = 0;

    static constexpr float TitleHeight = 30;
    // A collapsible panel's heading: a button a finger hits.
    static constexpr float HeaderHeight = 44;
    static constexpr float CaptionWidth = 110;
    // Text sizes in reference pixels.
    static constexpr float TextSize = 18;
    static constexpr float LargeTextSize = 30;
    // Room between a control's edge and its text.
    static constexpr float TextPadding = 6;

    static void describe(ComponentType<RectLayout>& type);
};

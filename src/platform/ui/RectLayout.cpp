// The layout fields and their checks.
#include "platform/ui/RectLayout.h"

#include <cmath>

// Registers the layout's fields, none of them required, and attaches one check that gathers the
// problems of a filled-in layout. The check doesn't stop at the first fault: it appends a message
// under the field's name and goes on, so one pass can report several. It tests list lengths, then
// single numbers, then how the edges relate.
void RectLayout::describe(ComponentType<RectLayout>& type) {
    type.field("anchor", &RectLayout::anchor).setOptional();
    type.field("offset", &RectLayout::offset).setOptional();
    type.field("flow", &RectLayout::flow).setOptional();
    type.field("spacing", &RectLayout::spacing).setOptional();
    type.field("padding", &RectLayout::padding).setOptional();
    type.field("fit", &RectLayout::fit).setOptional();
    type.field("background", &RectLayout::background).setOptional();
    type.field("title", &RectLayout::title).setOptional();
    type.field("captionWidth", &RectLayout::captionWidth).setOptional();
    type.field("large", &RectLayout::large).setOptional();
    type.field("centred", &RectLayout::centred).setOptional();
    type.field("modal", &RectLayout::modal).setOptional();
    type.field("collapsible", &RectLayout::collapsible).setOptional();
    type.field("slot", &RectLayout::slot).setOptional();
    type.check([](const RectLayout& l, std::vector<FieldProblem>& p) {
        if (l.anchor.size() != 4)
            p.push_back({"anchor", "needs 4 numbers (left, top, right, bottom), has " + std::to_string(l.anchor.size())});
        if (l.offset.size() != 4)
            p.push_back({"offset", "needs 4 numbers (left, top, right, bottom), has " + std::to_string(l.offset.size())});
        // The finiteness test comes first because NaN compares false with both bounds and would
        // otherwise pass. Two bad entries give two messages.
        for (float a : l.anchor)
            if (!std::isfinite(a) || a < 0 || a > 1) p.push_back({"anchor", "anchors are fractions from 0 to 1"});
        for (float o : l.offset)
            if (!std::isfinite(o)) p.push_back({"offset", "offsets are finite numbers"});
        // The size is tested again because a list of the wrong length was reported above but still
        // gets here, where indexes 2 and 3 are read. Equal anchors are accepted: with 0.5 for both
        // left and right, the offsets alone give the width.
        if (l.anchor.size() == 4 && (l.anchor[2] < l.anchor[0] || l.anchor[3] < l.anchor[1]))
            p.push_back({"anchor", "the right and bottom anchors may not come before the left and top ones"});
        if (l.flow != "" && l.flow != "row" && l.flow != "column")
            p.push_back({"flow", "is \"row\", \"column\" or empty, not \"" + l.flow + "\""});
        if (!std::isfinite(l.spacing) || l.spacing < 0) p.push_back({"spacing", "is a number of at least 0"});
        if (!std::isfinite(l.padding) || l.padding < 0) p.push_back({"padding", "is a number of at least 0"});
        if (!std::isfinite(l.captionWidth) || l.captionWidth < 0) p.push_back({"captionWidth", "is a number of at least 0"});
    });
}

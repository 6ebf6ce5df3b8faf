// Interface layout: anchors, offsets and flowing panels, and the problems a designer sees.
#include "platform/ui/UiLayout.h"

#include "platform/core/Engine.h"
#include "platform/core/NumberFormat.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/services/Catalogue.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextLabel.h"

#include <algorithm>
#include <map>

namespace {

// Rectangles may leave the screen by this much (rounding) before a warning.
constexpr float EdgeSlack = 0.5f;

// An entry missing from a short list counts as 0, so an anchor or offset list of the wrong length
// doesn't read out of bounds.
float at(const std::vector<float>& v, size_t i) { return i < v.size() ? v[i] : 0.0f; }

// Each edge is found by itself, and the size is their difference. In a 1280x720 parent at 0,0,
// anchors 0.5 1 0.5 1 with offsets -100 -60 100 -10 give left 540, top 660, right 740, bottom 710:
// a 200x50 box centred near the bottom.
UiRect anchored(const RectLayout& l, const UiRect& parent) {
    const float left = parent.x + parent.w * at(l.anchor, 0) + at(l.offset, 0);
    const float top = parent.y + parent.h * at(l.anchor, 1) + at(l.offset, 1);
    const float right = parent.x + parent.w * at(l.anchor, 2) + at(l.offset, 2);
    const float bottom = parent.y + parent.h * at(l.anchor, 3) + at(l.offset, 3);
    return {left, top, right - left, bottom - top};
}

// Counts the layouts made, so a slot's panel knows whether it showed at the one before.
uint64_t layoutCount = 0;

// Collects the shown panels that name a slot, parents before children. A hidden object ends the
// search of its whole subtree.
void findSlotPanels(SceneObject& o, std::vector<const RectLayout*>& out) {
    if (o.isTemplate() || o.isDestroyed() || !o.activeInHierarchy()) return;
    if (const RectLayout* l = o.getComponent<RectLayout>(); l && !l->slot.empty()) out.push_back(l);
    for (const ObjectRef& c : o.children())
        if (SceneObject* child = c.get()) findSlotPanels(*child, out);
}

// Turns the object tree into a flat list of items. Unless hidden objects are included,
// `chooseSlots` must run before `place`, which drops a slot's panel that isn't the recorded
// winner.
class Builder {
public:
    Builder(std::vector<UiItem>& items, bool includeHidden) : items_(items), includeHidden_(includeHidden) {}

    // Picks the panel each slot shows: the one shown last.
    void chooseSlots(const Engine& engine) {
        std::vector<const RectLayout*> shown;
        for (SceneObject* root : engine.rootObjects()) findSlotPanels(*root, shown);
        ++layoutCount;
        for (const RectLayout* l : shown) {
            // A panel missing from the previous layout counts as newly shown. If A has shown since
            // layout 5 and B appears at 9, B wins; when B hides, A wins again with its 5.
            if (l->slotSeenAt + 1 != layoutCount) l->slotShownAt = layoutCount;
            l->slotSeenAt = layoutCount;
            const RectLayout*& winner = winners_[l->slot];
            // On a tie the panel later in the tree wins.
            if (!winner || l->slotShownAt >= winner->slotShownAt) winner = l;
        }
    }

    // Lays out `o` (and its subtree) inside `area`; `parentItem` is the nearest laid-out ancestor.
    void place(SceneObject& o, const UiRect& area, int parentItem, const UiRect* flowed) {
        if (o.isTemplate() || o.isDestroyed()) return;
        if (!includeHidden_ && !o.activeInHierarchy()) return;
        const RectLayout* l = o.getComponent<RectLayout>();
        if (l && !l->slot.empty() && !includeHidden_ && winners_[l->slot] != l) return;
        UiRect rect = area;
        // An object without a layout adds no item; its children get the same area and parent index
        // it was given.
        int self = parentItem;
        if (l) {
            rect = flowed ? *flowed : anchored(*l, area);
            const bool folded = l->collapsible && !l->unfolded;
            // Folded, only the heading along the bottom edge shows.
            if (folded) rect = {rect.x, rect.bottom() - RectLayout::HeaderHeight, rect.w, RectLayout::HeaderHeight};
            // The index is taken before the push so the children can name it as their parent.
            // Parents therefore come before their children in the list, which `compute` relies on.
            self = int(items_.size());
            UiItem item{&o, l, UiLayout::widgetOf(o), rect, parentItem, o.activeInHierarchy()};
            item.modal = l->modal || (l->collapsible && l->unfolded);
            items_.push_back(item);
            // The children of a folded panel get no items, even when hidden objects are included.
            if (folded) return;
        }
        if (l && (l->flow == "row" || l->flow == "column")) {
            flowChildren(o, *l, rect, self);
            return;
        }
        for (const ObjectRef& c : o.children())
            if (SceneObject* child = c.get()) place(*child, rect, self, nullptr);
    }

private:
    // Places the children one after another, moving a cursor along x for a row or y for a column.
    // A child's size comes from its offsets, and the cursor, not its left or top offset, decides
    // where it goes along the flow.
    void flowChildren(SceneObject& o, const RectLayout& l, const UiRect& rect, int self) {
        const bool row = l.flow == "row";
        float cursor = row ? rect.x + l.padding : rect.y + l.padding;
        // A collapsible panel's heading is along its bottom edge, a title along the top.
        const float head = l.collapsible || l.title.empty() ? 0 : RectLayout::TitleHeight;
        const float foot = l.collapsible ? RectLayout::HeaderHeight : 0;
        const UiRect inner{rect.x + l.padding, rect.y + l.padding + head, rect.w - 2 * l.padding, rect.h - 2 * l.padding - head - foot};
        // A row is already below the title through `inner.y`; a column's cursor has to be moved
        // there.
        if (!row) cursor += head;
        for (const ObjectRef& c : o.children()) {
            SceneObject* child = c.get();
            if (!child) continue;
            const RectLayout* cl = child->getComponent<RectLayout>();
            if (!cl) {
                // A child without a layout gets the whole inner area and doesn't move the cursor.
                place(*child, inner, self, nullptr);
                continue;
            }
            // A hidden child takes no room, so a row of picks closes up over the ones not owned;
            // laid out with the hidden ones, it sits where it would show, over its next sibling.
            const bool takesRoom = child->activeSelf();
            if (!takesRoom && !includeHidden_) continue;
            // Right minus left and bottom minus top: offsets 10 10 210 50 mean 200x40.
            const float w = at(cl->offset, 2) - at(cl->offset, 0), h = at(cl->offset, 3) - at(cl->offset, 1);
            UiRect r;
            if (row)
                r = {cursor, inner.y, w, at(cl->anchor, 1) != at(cl->anchor, 3) ? inner.h : h};
            else
                r = {inner.x, cursor, at(cl->anchor, 0) != at(cl->anchor, 2) ? inner.w : w, h};
            // A captioned control leaves its caption the room on its left.
            if (!row && !cl->title.empty() && UiLayout::widgetOf(*child) != UiWidget::Panel) {
                // The control gives up width for its caption: 300 wide with a caption of 110, it
                // starts 110 further right and is 190 wide.
                r.x += cl->captionWidth;
                r.w -= cl->captionWidth;
            }
            place(*child, inner, self, &r);
            if (takesRoom) cursor += (row ? w : h) + l.spacing;
        }
        // Laid out with the hidden children (the check), a fitted column keeps its full height.
        if (l.fit && !row && !includeHidden_ && !l.collapsible) {
            // The cursor has passed one spacing too many once a child was placed, so that is taken
            // off. At y 0 with padding 10, spacing 5, no title and two children 40 tall, the
            // cursor ends at 100 and the height is 100 - 5 + 10 = 105.
            const float needed = cursor - l.spacing * (cursor > rect.y + l.padding + head ? 1.0f : 0.0f) + l.padding - rect.y;
            // Goes through the index because placing the children may have reallocated the list.
            // They were placed against the height as laid out; only the panel's own rectangle
            // shrinks.
            items_[size_t(self)].rect.h = std::min(rect.h, std::max(needed, 2 * l.padding + head));
        }
    }

    std::vector<UiItem>& items_;
    bool includeHidden_;
    std::map<std::string, const RectLayout*> winners_;
};

std::string pathOf(const UiItem& i) { return i.object->path(); }

}  // namespace

bool UiRect::inside(const UiRect& o) const {
    return x >= o.x - EdgeSlack && y >= o.y - EdgeSlack && right() <= o.right() + EdgeSlack && bottom() <= o.bottom() + EdgeSlack;
}

// The height is fixed at the reference and the width follows the window's shape: 1024x768 gives
// 960x720. A window without area gets the reference screen, which also avoids dividing by zero.
UiRect UiLayout::screen(int width, int height) {
    if (width <= 0 || height <= 0) return {0, 0, ReferenceWidth, ReferenceHeight};
    return {0, 0, float(width) * ReferenceHeight / float(height), ReferenceHeight};
}

bool UiItem::header() const { return widget == UiWidget::Panel && layout && layout->collapsible; }

// The same strip `place` gives a folded panel, so the result is right whether the panel is folded
// or not.
UiRect UiItem::headerRect() const { return {rect.x, rect.bottom() - RectLayout::HeaderHeight, rect.w, RectLayout::HeaderHeight}; }

// Lays out the roots in tree order, then moves modal subtrees to the end and renumbers the parent
// indexes to match.
std::vector<UiItem> UiLayout::compute(const Engine& engine, const UiRect& screen, bool includeHidden) {
    std::vector<UiItem> items;
    Builder b(items, includeHidden);
    if (!includeHidden) b.chooseSlots(engine);
    for (SceneObject* root : engine.rootObjects()) b.place(*root, screen, -1, nullptr);
    // Modal subtrees move to the end, in their order, so they are drawn over the rest and
    // hit first (a kept advert's panel was made before the scene's own objects).
    std::vector<int> subtreeOf(items.size(), -1);
    for (size_t i = 0; i < items.size(); ++i) {
        const int p = items[i].parent;
        // One pass is enough because a parent's entry is filled before its children's. A modal
        // inside another modal takes the outer one's mark.
        subtreeOf[i] = p >= 0 && subtreeOf[size_t(p)] >= 0 ? subtreeOf[size_t(p)] : items[i].modal ? int(i) : -1;
    }
    std::vector<size_t> order;
    for (size_t i = 0; i < items.size(); ++i)
        if (subtreeOf[i] < 0) order.push_back(i);
    for (size_t i = 0; i < items.size(); ++i)
        if (subtreeOf[i] >= 0) order.push_back(i);
    // Maps old places to new ones. With a modal at 0, its child at 1 and a plain item at 2, the
    // order becomes 2, 0, 1, and the child's parent changes from 0 to 1.
    std::vector<int> newIndex(items.size());
    for (size_t k = 0; k < order.size(); ++k) newIndex[order[k]] = int(k);
    std::vector<UiItem> sorted;
    sorted.reserve(items.size());
    for (size_t k : order) {
        UiItem it = items[k];
        if (it.parent >= 0) it.parent = newIndex[size_t(it.parent)];
        sorted.push_back(it);
    }
    return sorted;
}

// The order decides when an object has several of these: a button that also has a label counts as
// a button. With none of them it is a panel.
UiWidget UiLayout::widgetOf(const SceneObject& o) {
    if (o.getComponent<Button>()) return UiWidget::Button;
    if (o.getComponent<Slider>()) return UiWidget::Slider;
    if (o.getComponent<InputField>()) return UiWidget::Field;
    if (o.getComponent<TextLabel>()) return UiWidget::Label;
    return UiWidget::Panel;
}

std::string UiLayout::textOf(const UiItem& item) {
    const SceneObject& o = *item.object;
    switch (item.widget) {
        case UiWidget::Button:
            return Catalogue::global().shown(o.getComponent<Button>()->label);
        case UiWidget::Label:
            return Catalogue::global().shown(o.getComponent<TextLabel>()->text);
        case UiWidget::Field: {
            const InputField* f = o.getComponent<InputField>();
            // Typed text is shown as it stands; just the placeholder goes through the catalogue.
            return f->text.empty() ? Catalogue::global().shown(f->placeholder) : f->text;
        }
        default:
            return {};
    }
}

std::vector<std::string> UiLayout::problems(const std::vector<UiItem>& items, const UiRect& screen) {
    std::vector<std::string> out;
    const auto rectText = [](const UiRect& r) {
        return formatFloat(r.x) + " " + formatFloat(r.y) + " " + formatFloat(r.w) + "x" + formatFloat(r.h);
    };
    for (size_t i = 0; i < items.size(); ++i) {
        const UiItem& a = items[i];
        if (!a.rect.inside(screen))
            out.push_back(pathOf(a) + ": the rectangle " + rectText(a.rect) + " leaves the " + formatFloat(screen.w) + "x" +
                          formatFloat(screen.h) + " screen");
        if (a.rect.w <= 0 || a.rect.h <= 0) out.push_back(pathOf(a) + ": the rectangle " + rectText(a.rect) + " is empty");
        // Switched-off objects still get the rectangle checks above but are left out of the
        // overlap test.
        if (!a.object->activeSelf()) continue;
        // Starting after `i` reports a pair once, under the earlier item.
        for (size_t j = i + 1; j < items.size(); ++j) {
            const UiItem& b = items[j];
            // Comparing parent items isn't enough: objects without a layout pass their parent's
            // index on, so children of different objects can share one. The real parents must
            // match too.
            if (b.parent != a.parent || !b.object->activeSelf() || b.object->parentObject() != a.object->parentObject()) continue;
            if (a.rect.overlaps(b.rect)) out.push_back(pathOf(a) + ": overlaps its sibling " + b.object->name());
        }
    }
    return out;
}

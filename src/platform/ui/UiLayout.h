// Lays the scene's interface objects out on a screen: each object with a RectLayout gets a
// rectangle in reference pixels (a 1280x720 screen whose width follows the window's aspect),
// in drawing order, parents before children. Also the layout problems `vilarejo check` reports.
#pragma once
#include <string>
#include <vector>

class Engine;
class SceneObject;
class RectLayout;

struct UiRect {
    float x = 0, y = 0, w = 0, h = 0;
    float right() const { return x + w; }
    float bottom() const { return y + h; }
    // Touching edges do not overlap.
    bool overlaps(const UiRect& o) const { return x < o.right() && o.x < right() && y < o.bottom() && o.y < bottom(); }
    bool inside(const UiRect& o) const;
    bool contains(float px, float py) const { return px >= x && px < right() && py >= y && py < bottom(); }
};

enum class UiWidget { Panel, Label, Button, Slider, Field };

struct UiItem {
    SceneObject* object = nullptr;
    const RectLayout* layout = nullptr;
    UiWidget widget = UiWidget::Panel;
    UiRect rect;
    int parent = -1;    // the index of the nearest laid-out ancestor's item, or -1 for the screen
    bool shown = true;  // the object is active in the hierarchy
    // Over everything drawn before it, which takes no taps meanwhile (a full-screen advert, an
    // unfolded panel); modal items and their subtrees come last in the list.
    bool modal = false;
    // A collapsible panel's heading, the strip a tap folds or unfolds it with.
    bool header() const;
    UiRect headerRect() const;
    // Takes taps: a button, slider or field, or a collapsible panel's heading.
    bool interactive() const { return widget == UiWidget::Button || widget == UiWidget::Slider || widget == UiWidget::Field || header(); }
    // Where taps land: the heading of a collapsible panel, else the whole rectangle.
    UiRect tapRect() const { return header() ? headerRect() : rect; }
};

class UiLayout {
public:
    static constexpr float ReferenceWidth = 1280;
    static constexpr float ReferenceHeight = 720;
    // The smallest height of a button a finger can hit, in reference pixels.
    static constexpr float MinButtonHeight = 44;

    // The screen in reference pixels for a window of width x height pixels.
    static UiRect screen(int width, int height);
    // Reference pixels to window pixels.
    static float scale(int height) { return height > 0 ? float(height) / ReferenceHeight : 1.0f; }

    // The shown objects (active in the hierarchy) of the engine's scene, or with `includeHidden`
    // every object, hidden subtrees laid out as if they were shown.
    static std::vector<UiItem> compute(const Engine& engine, const UiRect& screen, bool includeHidden = false);
    // Siblings (both shown in the file's flags) whose rectangles overlap, and rectangles that
    // leave the screen, as `object path: what` lines.
    static std::vector<std::string> problems(const std::vector<UiItem>& items, const UiRect& screen);
    // The widget an object is drawn as.
    static UiWidget widgetOf(const SceneObject& o);
    // The text drawn in an item (a label's text, a button's label, a field's text or placeholder),
    // in the player's language.
    static std::string textOf(const UiItem& item);
};

// Helpers the workshop components share: showing one variant of a part among its scene
// objects, reading entries without stepping outside an array, and restoring a stored index.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Handles.h"
#include "platform/core/SceneObject.h"

#include <string>
#include <vector>

namespace workshop {

// The entry at i, or nothing when i is outside the array or the entry is gone.
inline SceneObject* entryAt(const std::vector<ObjectRef>& entries, int i) {
    return i >= 0 && size_t(i) < entries.size() ? entries[size_t(i)].get() : nullptr;
}

template <class T>
const T* valueAt(const std::vector<T>& values, int i) {
    return i >= 0 && size_t(i) < values.size() ? &values[size_t(i)] : nullptr;
}

// The variant actually shown for index i: i itself, or variant 0 when i is outside the
// array (an index saved before the scene lost some of its parts).
inline int shownVariant(int i, size_t count) { return i >= 0 && size_t(i) < count ? i : 0; }

inline void deactivateAt(const std::vector<ObjectRef>& entries, int i) {
    if (SceneObject* o = entryAt(entries, i)) o->setActive(false);
}

// Every entry but the shown one is deactivated, then the shown one is activated.
inline void showOnly(const std::vector<ObjectRef>& entries, int i) {
    const int shown = shownVariant(i, entries.size());
    for (int k = 0; k < int(entries.size()); ++k)
        if (k != shown) deactivateAt(entries, k);
    if (SceneObject* o = entryAt(entries, shown)) o->setActive(true);
}

// `scene: object path: kind: ` for the log lines of a component.
std::string where(const Component& c);

// The index stored under key (0 when missing). A value outside 0 to last, which no paging
// of this shop can have written, is logged and read as 0; the store keeps it until the
// player takes another part, so nothing saved is lost.
int restoredIndex(const Component& c, const std::string& key, int last);

// The paging shops' purchase (the wheel shop and the sound-system shop): strictly more money
// than the price pays it, and the workshop's panel gives way to the shop's; otherwise the
// "not enough money" panel shows. True when it was bought, for the caller to keep the choice.
inline bool buyShown(float& money, float price, const ObjectRef& workshopPanel, const ObjectRef& shopPanel, const ObjectRef& notEnough) {
    if (money > price) {
        money -= price;
        workshopPanel->setActive(false);
        shopPanel->setActive(true);
        return true;
    }
    notEnough->setActive(true);
    return false;
}

// Leaving a paging shop: back to the workshop's panel. The not-enough-money notice goes too, so
// the next visit does not open on an old refusal.
inline void leaveShop(const ObjectRef& workshopPanel, const ObjectRef& shopPanel, const ObjectRef& notEnough) {
    workshopPanel->setActive(true);
    shopPanel->setActive(false);
    notEnough->setActive(false);
}

}  // namespace workshop

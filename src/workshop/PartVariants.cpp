// The workshop's shared helpers: log prefixes and restoring stored indices.
#include "workshop/PartVariants.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/store/ProgressStore.h"

namespace workshop {

// Ends in a colon and a space, so callers append their message directly.
std::string where(const Component& c) { return c.engine().sceneName() + ": " + c.object().path() + ": " + c.kindName() + ": "; }

// The bound last is itself valid: with last at 13, a stored 13 is returned, while 14 or -1 logs a
// warning and gives 0. The store is only read here.
int restoredIndex(const Component& c, const std::string& key, int last) {
    const int stored = c.store().getInt(key);
    if (stored >= 0 && stored <= last) return stored;
    logWarning(where(c) + "the index " + std::to_string(stored) + " stored under \"" + key + "\" is outside 0 to " + std::to_string(last) +
               "; variant 0 is shown and the stored value is kept until another is taken");
    return 0;
}

}  // namespace workshop

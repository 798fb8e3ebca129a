/*
 * Holds stored counters to a range on the way in and on the way out.
 */
#include "table/Counters.h"

#include <algorithm>

#include "engine/Log.h"

namespace table {

// `most` must not be negative, since std::clamp needs ordered ends.
int32_t withinCount(int64_t value, int32_t most) { return static_cast<int32_t>(std::clamp<int64_t>(value, 0, most)); }

int32_t readCount(const engine::KeyValueStore& store, const std::string& key, int32_t most) {
    // Reading leaves a bad value in the store; only the next addition replaces it.
    const int32_t stored = store.getInt(key, 0);
    const int32_t count = withinCount(stored, most);
    if (count != stored)
        engine::logWarning("store: " + key + " holds " + std::to_string(stored) + ", outside 0 to " + std::to_string(most) +
                    "; read as " + std::to_string(count));
    return count;
}

void addToCount(engine::KeyValueStore& store, const std::string& key, int64_t amount, int32_t most) {
    store.setInt(key, withinCount(int64_t{readCount(store, key, most)} + amount, most));
}

}  // namespace table

#include "engine/store/StoreValue.h"

#include <cstring>

namespace engine {

bool sameStoreValue(const StoreValue& a, const StoreValue& b) {
    if (a.index() != b.index()) return false;
    if (const float* x = std::get_if<float>(&a)) {
        const float y = std::get<float>(b);
        return std::memcmp(x, &y, sizeof y) == 0;
    }
    return a == b;
}

bool sameStoreValue(const std::optional<StoreValue>& a, const std::optional<StoreValue>& b) {
    if (!a || !b) return a.has_value() == b.has_value();
    return sameStoreValue(*a, *b);
}

}  // namespace engine

/*
 * Tests stored values for exact equality; the optional form unwraps into the plain one.
 */
#include "engine/store/StoreValue.h"

#include <bit>

namespace engine {

bool sameStoreValue(const StoreValue& a, const StoreValue& b) {
    if (a.index() != b.index()) return false;
    // Compared by bits, a NaN equals an identical NaN, which == would deny.
    if (const float* x = std::get_if<float>(&a))
        return std::bit_cast<uint32_t>(*x) == std::bit_cast<uint32_t>(std::get<float>(b));
    return a == b;
}

bool sameStoreValue(const std::optional<StoreValue>& a, const std::optional<StoreValue>& b) {
    // Two absent values match; an absent and a present one differ.
    if (!a || !b) return a.has_value() == b.has_value();
    return sameStoreValue(*a, *b);
}

}  // namespace engine

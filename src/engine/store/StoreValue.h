#pragma once
// The value types of the key-value store and the change lists that travel
// from the game thread to the writer.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace engine {

using StoreValue = std::variant<int32_t, float, std::string>;

// The `type` column of the kv table: the index of the alternative above.
enum class StoreType : int { Int = 0, Float = 1, String = 2 };

// One key's new state at a frame boundary; no value means the key was deleted.
struct StoreChange {
    std::string key;
    std::optional<StoreValue> value;
};

// The changes of one frame (or of several frames merged in order), one entry
// per key.
using StoreBatch = std::vector<StoreChange>;

// Exact equality: floats compare by bit pattern, so setting 0.0 over -0.0 is
// a change and is written, as the value read back would differ.
bool sameStoreValue(const StoreValue& a, const StoreValue& b);
bool sameStoreValue(const std::optional<StoreValue>& a, const std::optional<StoreValue>& b);

}  // namespace engine

#pragma once
// How well the computer plays: "normal", the fixed list of searches, or
// "expert", which looks ahead over its own moves. The choice is kept in the
// store and read at the start of each computer turn.
#include <string>

namespace engine {
class KeyValueStore;
}

namespace opponent {

inline constexpr const char* kComputerLevelKey = "ComputerLevel";  // int: 1 expert, otherwise normal

enum class ComputerLevel { Normal, Expert };

ComputerLevel computerLevel(const engine::KeyValueStore& store);
void setComputerLevel(engine::KeyValueStore& store, ComputerLevel level);

// The settings label: "Computer level: normal" or "Computer level: expert".
std::string computerLevelText(ComputerLevel level, bool french);
// The table's line in a solo game: "Computer: expert".
std::string computerLevelTableText(ComputerLevel level, bool french);

}  // namespace opponent

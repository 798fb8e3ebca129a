#pragma once
// How fast the computer plays: normal (a pause of 1 s after each card it
// moves) or fast (0.3 s). The choice is kept in the store and read at every
// computer move, so a change applies from the next card on.
#include <string>

namespace engine {
class KeyValueStore;
}

namespace opponent {

inline constexpr const char* kComputerFastKey = "ComputerFast";  // int: 1 fast, otherwise normal

bool computerFast(const engine::KeyValueStore& store);
void setComputerFast(engine::KeyValueStore& store, bool fast);
double pauseAfterComputerMove(const engine::KeyValueStore& store);

// The settings label: "Computer: normal" or "Computer: fast".
std::string computerSpeedText(bool fast, bool french);

}  // namespace opponent

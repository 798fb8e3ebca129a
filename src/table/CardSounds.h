#pragma once
// The table's sounds, made by the program when a table first opens (see
// CardSounds.cpp for how each is made) and played by TableSounds.
#include "table/TableEvent.h"

namespace engine {
class Sounds;
}

namespace table {

inline constexpr const char* kSoundPickUp = "cardPickUp";
inline constexpr const char* kSoundPutDown = "cardPutDown";
inline constexpr const char* kSoundTurn = "cardTurn";
inline constexpr const char* kSoundRefused = "dropRefused";
inline constexpr const char* kSoundFault = "faultCalled";
inline constexpr const char* kSoundTurnPassed = "turnPassed";
inline constexpr const char* kSoundWin = "gameWon";

// The sound of each event.
const char* soundOf(TableEvent e);

// Synthesises the seven sounds into `sounds` (once; later calls do nothing).
void registerCardSounds(engine::Sounds& sounds);

}  // namespace table

#pragma once
// The statistics of finished games in the key-value store: "PlayedGames",
// "WonGames", "FewestMoves", "ShortestWinTime" (0 = no record yet) and
// "TimePlayed", fed by the finished game's "FewestMovesTemp" and
// "TimePlayedTemp".
#include "engine/store/KeyValueStore.h"

namespace table {

// Counts a finished game. Only solo games count as played and won (a win is
// player 1's); every finished game adds its time to "TimePlayed". Records are
// replaced only by smaller values.
void countFinishedGame(engine::KeyValueStore& store, bool solo, int winner);

}  // namespace table

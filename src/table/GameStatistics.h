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

// Which records the finishing game beats, read before it is counted: only a
// solo win of the person can, and only a record that exists (a first win
// sets the records without beating any).
struct RecordsBeaten {
    bool fewestMoves = false;
    bool shortestTime = false;
};
RecordsBeaten recordsBeatenBy(const engine::KeyValueStore& store, bool solo, int winner);

}  // namespace table

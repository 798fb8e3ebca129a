/*
 * Turns the counts left by the game just finished into lasting statistics. Both functions read the
 * same temporary move and time entries, so those must be set first. One adds totals and lowers
 * records; the other only compares.
 */
#include "table/GameStatistics.h"

#include "table/Counters.h"

namespace table {

namespace {

// A record of 0 means none yet, so any value beats it.
void keepSmaller(engine::KeyValueStore& store, const std::string& record, int32_t value, int32_t most) {
    // With a record of 40, a game of 35 stores 35 and a game of 50 writes 40 back.
    const int32_t old = readCount(store, record, most);
    store.setInt(record, old == 0 || value < old ? value : old);
}

}  // namespace

void countFinishedGame(engine::KeyValueStore& store, bool solo, int winner) {
    const int32_t moves = readCount(store, "FewestMovesTemp", kMostMoves);
    const int32_t seconds = readCount(store, "TimePlayedTemp", kMostSeconds);
    if (solo) {
        addToCount(store, "PlayedGames", 1, kMostGames);
        if (winner == 1) {
            addToCount(store, "WonGames", 1, kMostGames);
            keepSmaller(store, "FewestMoves", moves, kMostMoves);
            keepSmaller(store, "ShortestWinTime", seconds, kMostSeconds);
        }
    }
    addToCount(store, "TimePlayed", seconds, kMostSeconds);
}

// Once counted, a game of 35 moves has made the record 35, and 35 < 35 no longer beats it.
RecordsBeaten recordsBeatenBy(const engine::KeyValueStore& store, bool solo, int winner) {
    if (!solo || winner != 1) return {};
    auto beats = [&](const char* record, const char* game) {
        int old = store.getInt(record, 0);
        return old > 0 && store.getInt(game, 0) < old;
    };
    return {beats("FewestMoves", "FewestMovesTemp"), beats("ShortestWinTime", "TimePlayedTemp")};
}

}  // namespace table

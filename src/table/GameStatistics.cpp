#include "table/GameStatistics.h"

namespace table {

namespace {

void add(engine::KeyValueStore& store, const std::string& key, int amount) {
    store.setInt(key, store.getInt(key, 0) + amount);
}

// A record of 0 means none yet, so any value beats it.
void keepSmaller(engine::KeyValueStore& store, const std::string& record, int value) {
    int old = store.getInt(record, 0);
    if (old == 0 || value < old) store.setInt(record, value);
}

}  // namespace

void countFinishedGame(engine::KeyValueStore& store, bool solo, int winner) {
    int moves = store.getInt("FewestMovesTemp", 0);
    int seconds = store.getInt("TimePlayedTemp", 0);
    if (solo) {
        add(store, "PlayedGames", 1);
        if (winner == 1) {
            add(store, "WonGames", 1);
            keepSmaller(store, "FewestMoves", moves);
            keepSmaller(store, "ShortestWinTime", seconds);
        }
    }
    add(store, "TimePlayed", seconds);
}

RecordsBeaten recordsBeatenBy(const engine::KeyValueStore& store, bool solo, int winner) {
    if (!solo || winner != 1) return {};
    auto beats = [&](const char* record, const char* game) {
        int old = store.getInt(record, 0);
        return old > 0 && store.getInt(game, 0) < old;
    };
    return {beats("FewestMoves", "FewestMovesTemp"), beats("ShortestWinTime", "TimePlayedTemp")};
}

}  // namespace table

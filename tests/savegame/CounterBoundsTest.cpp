// Counters read from the store at the ends of int32: every addition the
// game makes to them (a move, a turn, a save's seconds, the game clock, a
// finished game's statistics) stays between 0 and the counter's bound,
// without the signed overflow the sanitizer build stops at.
#include <climits>

#include "SaveFixture.h"
#include "table/Counters.h"
#include "table/GameStatistics.h"

using namespace table;

namespace {

constexpr int32_t kStoredValues[] = {INT_MIN, -1, 0, 1, kMostMoves - 1, kMostMoves, kMostMoves + 1,
                                     kMostSeconds - 1, kMostSeconds, kMostSeconds + 1, INT_MAX - 1, INT_MAX};

// Where a stored value lands once it is read: its nearest point of 0 .. most.
int32_t held(int64_t value, int32_t most) { return value < 0 ? 0 : value > most ? most : int32_t(value); }

}  // namespace

class StoredCounters : public SoloSaveFixture {};

TEST_F(StoredCounters, EveryAdditionStaysWithinTheCountersBound) {
    for (int32_t stored : kStoredValues) {
        SCOPED_TRACE(stored);

        // A card flight counts a move.
        store().setInt("FewestMovesTemp", stored);
        Card* card = topCard(pile("reserve1"));
        card->MoveCard(pile("waste2").worldPosition());
        EXPECT_EQ(intAt("FewestMovesTemp"), held(int64_t{held(stored, kMostMoves)} + 1, kMostMoves));
        frames(8);

        // A turn change counts a turn.
        gm().turnNo = stored;
        gm()._skipTurn(false);
        EXPECT_EQ(gm().turnNo, held(int64_t{stored} + 1, kMostMoves));
        gm()._skipTurn(false);
        frames(8);

        // A save adds the seconds since the slot's last one, from a mark
        // that may lie anywhere.
        store().setInt("TimePlayedTemp", stored);
        store().setInt("LastTimeWhenSaved1", stored == INT_MIN ? INT_MAX : INT_MIN + 1 + (stored & 1));
        save();
        EXPECT_GE(intAt("TimePlayedTemp"), 0);
        EXPECT_LE(intAt("TimePlayedTemp"), kMostSeconds);
        EXPECT_GE(intAt("FewestMovesTempSaved"), 0);
        EXPECT_LE(intAt("FewestMovesTempSaved"), kMostMoves);

        // The game clock starts from the stored base.
        store().setInt("SavedTime", stored);
        frames(1);
        EXPECT_GE(gm().timeSpentIngame, 0);
        EXPECT_LE(gm().timeSpentIngame, kMostSeconds);
        store().deleteKey("SavedTime");
    }
}

TEST(GameStatisticsBounds, AFinishedGameAddsWithinEachBound) {
    for (int32_t stored : kStoredValues) {
        SCOPED_TRACE(stored);
        engine::KeyValueStore store("");
        for (const char* key : {"PlayedGames", "WonGames", "TimePlayed", "FewestMoves", "ShortestWinTime",
                                "FewestMovesTemp", "TimePlayedTemp"})
            store.setInt(key, stored);
        countFinishedGame(store, true, 1);
        EXPECT_EQ(store.getInt("PlayedGames"), held(int64_t{held(stored, kMostGames)} + 1, kMostGames));
        EXPECT_EQ(store.getInt("WonGames"), held(int64_t{held(stored, kMostGames)} + 1, kMostGames));
        EXPECT_EQ(store.getInt("TimePlayed"), held(2 * int64_t{held(stored, kMostSeconds)}, kMostSeconds));
        EXPECT_EQ(store.getInt("FewestMoves"), held(stored, kMostMoves));
        EXPECT_EQ(store.getInt("ShortestWinTime"), held(stored, kMostSeconds));
    }
}

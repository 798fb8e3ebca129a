// Self-play soak: seeded solo games from the deal to their end, the person
// played by a bot through the real input path, every flight checked.
//
// `make test` runs a short soak. For a long one:
//   QUANDEL_SOAK_GAMES=500 QUANDEL_SOAK_SEED=1 QUANDEL_SOAK_TURNS=3000
//       opponent_tests --gtest_filter='SoloSoak.*'
// (one command line)
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "SoloSelfPlay.h"

namespace {

// Returns the fallback for an unset or empty variable, for text with anything after the digits and
// for values of zero or below. "12x" stops the parse at the x, so it counts as unset, and so does
// a seed of 0.
long envNumber(const char* name, long fallback) {
    const char* v = std::getenv(name);
    if (!v || !*v) return fallback;
    char* end = nullptr;
    long n = std::strtol(v, &end, 10);
    return (end && *end == '\0' && n > 0) ? n : fallback;
}

TEST(SoloSoak, SeededGamesKeepTheTableWholeAndEveryComputerTurnEnds) {
    const long games = envNumber("QUANDEL_SOAK_GAMES", 2);
    const long firstSeed = envNumber("QUANDEL_SOAK_SEED", 1);
    const int turnCap = static_cast<int>(envNumber("QUANDEL_SOAK_TURNS", 3000));

    long turns = 0, computerTurns = 0, computerMoves = 0, personMoves = 0, faults = 0, refused = 0;
    long wins[3] = {0, 0, 0}, cycled = 0, capped = 0;
    double longestTurn = 0, gameSeconds = 0;
    std::string cycledSeeds, cappedSeeds;
    for (long g = 0; g < games; ++g) {
        // Seeds run upwards from the first one, so a single game can be replayed alone by passing
        // its seed with a game count of 1.
        auto seed = static_cast<uint64_t>(firstSeed + g);
        opponent_soak::GameReport r = opponent_soak::SoloSelfPlay(seed, turnCap).play();
        // ADD_FAILURE does not end the test, so the remaining games still run and the summary
        // below is printed.
        for (const auto& v : r.violations) ADD_FAILURE() << v;
        turns += r.turns;
        computerTurns += r.computerTurns;
        computerMoves += r.computerMoves;
        personMoves += r.personMoves;
        faults += r.faults;
        refused += r.refusedDrags;
        // The winner is 0, 1 or 2. Slot 0 gathers the games without a winner and is not printed.
        wins[r.winner]++;
        // A cycle or a cut at the cap is only counted and listed, not failed. A game stopped by a
        // violation before anyone won is in neither count, so the printed outcomes can add up to
        // less than the number of games.
        if (r.cycled) ++cycled, cycledSeeds += " " + std::to_string(seed) + "@" + std::to_string(r.turns);
        if (r.capped) ++capped, cappedSeeds += " " + std::to_string(seed);
        longestTurn = std::max(longestTurn, r.longestComputerTurn);
        gameSeconds += r.gameSeconds;
    }
    std::printf("soak: %ld games from seed %ld, %ld turns (%ld of the computer), %ld computer moves, %ld person drags\n",
                games, firstSeed, turns, computerTurns, computerMoves, personMoves);
    std::printf("soak: won by the person %ld, by the computer %ld; cycled %ld [seed@turns:%s]; cut at %d turns %ld [%s]\n",
                wins[1], wins[2], cycled, cycledSeeds.c_str(), turnCap, capped, cappedSeeds.c_str());
    std::printf("soak: faults %ld, refused drags %ld, longest computer turn %.1f s, %.0f s of game time\n", faults,
                refused, longestTurn, gameSeconds);
    RecordProperty("games", static_cast<int>(games));
    RecordProperty("turns", static_cast<int>(turns));
    RecordProperty("personWins", static_cast<int>(wins[1]));
    RecordProperty("computerWins", static_cast<int>(wins[2]));
    RecordProperty("cycled", static_cast<int>(cycled));
    RecordProperty("capped", static_cast<int>(capped));
}

}  // namespace

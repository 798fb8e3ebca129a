// Self-play tournaments of the expert level on the virtual clock. Each deal
// is played twice with the seats swapped: once with the expert as the
// computer (player 2) against the other level driving player 1's side
// through the person's input path, once the other way round. Every move of
// the expert is run through the table's fault check: as the computer by the
// hook on its moves, as player 1 by the solo game's own check at each drop.
//
// `make test` plays a few deals. For the full figures:
//   QUANDEL_TOURNAMENT_DEALS=1000 QUANDEL_TOURNAMENT_SEED=1
//       opponent_tests --gtest_filter='ExpertTournament.*'
// (one command line). QUANDEL_EXPERT_WEIGHTS="5,1,2,1,2,3" and
// QUANDEL_EXPERT_BUDGET=2500 try other weights (in the order of ExpertWeights)
// and node budgets.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ExpertBot.h"
#include "NormalBot.h"
#include "SoloSelfPlay.h"

namespace {

using opponent::ComputerLevel;
using opponent_soak::ExpertBot;
using opponent_soak::GameReport;
using opponent_soak::NormalBot;
using opponent_soak::Players;
using opponent_soak::SoloSelfPlay;

long envNumber(const char* name, long fallback) {
    const char* v = std::getenv(name);
    if (!v || !*v) return fallback;
    char* end = nullptr;
    long n = std::strtol(v, &end, 10);
    return (end && *end == '\0' && n > 0) ? n : fallback;
}

constexpr int kTurnCap = 3000;

// The planner the tournament's expert plays with: the game's, unless the
// environment asks for other weights or another budget.
opponent::ExpertPlanner tournamentPlanner() {
    opponent::ExpertWeights w;
    if (const char* e = std::getenv("QUANDEL_EXPERT_WEIGHTS"))
        std::sscanf(e, "%lf,%lf,%lf,%lf,%lf,%lf", &w.ownReserveCard, &w.ownHandCard, &w.theirReserveCard,
                    &w.theirHandCard, &w.ownDraw, &w.theirReserveFree);
    return opponent::ExpertPlanner(w, static_cast<int>(envNumber("QUANDEL_EXPERT_BUDGET", 2500)));
}

struct Tally {
    long games = 0, expertWins = 0, otherWins = 0, undecided = 0;
    long winsInSeat[3] = {0, 0, 0}, gamesInSeat[3] = {0, 0, 0};
    long expertMovesChecked = 0, expertFaults = 0, otherFaults = 0;
    std::string undecidedSeeds;

    void add(const GameReport& r, int expertSeat) {
        ++games;
        ++gamesInSeat[expertSeat];
        if (r.winner == expertSeat) ++winsInSeat[expertSeat];
        if (r.winner == expertSeat) ++expertWins;
        else if (r.winner != 0) ++otherWins;
        else ++undecided, undecidedSeeds += " " + std::to_string(r.seed);
    }

    // Wins over decided games, with the Wilson score interval at 95 %.
    void print(const char* title) const {
        long n = expertWins + otherWins;
        double p = n ? double(expertWins) / n : 0, z = 1.96;
        double centre = (p + z * z / (2.0 * n)) / (1 + z * z / n);
        double half = z * std::sqrt(p * (1 - p) / n + z * z / (4.0 * n * n)) / (1 + z * z / n);
        std::printf("%s: %ld games, expert won %ld, lost %ld, undecided %ld [%s]\n", title, games, expertWins, otherWins,
                    undecided, undecidedSeeds.c_str());
        if (n) std::printf("%s: expert win rate %.1f %% (95 %% CI %.1f to %.1f %%)\n", title, 100 * p, 100 * (centre - half),
                           100 * (centre + half));
        std::printf("%s: expert as player 1 won %ld of %ld, as the computer %ld of %ld\n", title, winsInSeat[1],
                    gamesInSeat[1], winsInSeat[2], gamesInSeat[2]);
        std::printf("%s: expert moves checked %ld, faults %ld; faults of the other side %ld\n", title, expertMovesChecked,
                    expertFaults, otherFaults);
    }
};

GameReport expertAsComputer(uint64_t seed, Players seat1, Tally& t) {
    seat1.computer = ComputerLevel::Expert;
    seat1.computerFast = true;
    seat1.checkComputerMoves = true;
    seat1.expertPlanner = tournamentPlanner;
    GameReport r = SoloSelfPlay(seed, kTurnCap, std::move(seat1)).play();
    t.add(r, 2);
    t.expertMovesChecked += r.computerMovesChecked;
    t.expertFaults += r.computerFaults;
    t.otherFaults += r.faults;
    return r;
}

GameReport expertAsPlayerOne(uint64_t seed, Tally& t) {
    ExpertBot expert(tournamentPlanner());
    Players p;
    p.seat1 = [&](const table::GameManager& gm, const opponent_soak::Refused& refused) { return expert.choose(gm, refused); };
    p.seat1TurnStarts = [&] { expert.startTurn(); };
    p.computerFast = true;
    GameReport r = SoloSelfPlay(seed, kTurnCap, std::move(p)).play();
    t.add(r, 1);
    t.expertMovesChecked += r.personMoves;
    t.expertFaults += r.faults;
    return r;
}

void expectClean(const GameReport& r) {
    for (const auto& v : r.violations) ADD_FAILURE() << v;
}

TEST(ExpertTournament, AgainstTheNormalLevelBothSeatsWithoutAFault) {
    const long deals = envNumber("QUANDEL_TOURNAMENT_DEALS", 3);
    const long firstSeed = envNumber("QUANDEL_TOURNAMENT_SEED", 1);
    Tally t;
    for (long d = 0; d < deals; ++d) {
        auto seed = static_cast<uint64_t>(firstSeed + d);
        NormalBot normal;
        Players p;
        p.seat1 = [&](const table::GameManager& gm, const opponent_soak::Refused& refused) { return normal.choose(gm, refused); };
        expectClean(expertAsComputer(seed, std::move(p), t));
        expectClean(expertAsPlayerOne(seed, t));
    }
    t.print("expert vs normal");
    EXPECT_EQ(t.expertFaults, 0);
    EXPECT_GT(t.expertMovesChecked, 0);
    RecordProperty("expertWins", static_cast<int>(t.expertWins));
    RecordProperty("normalWins", static_cast<int>(t.otherWins));
}

TEST(ExpertTournament, AgainstThePersonBotWithoutAFault) {
    const long deals = envNumber("QUANDEL_TOURNAMENT_DEALS", 3);
    const long firstSeed = envNumber("QUANDEL_TOURNAMENT_SEED", 1);
    Tally t;
    for (long d = 0; d < deals; ++d) expectClean(expertAsComputer(static_cast<uint64_t>(firstSeed + d), Players{}, t));
    t.print("expert vs person bot");
    EXPECT_EQ(t.expertFaults, 0);
    RecordProperty("expertWins", static_cast<int>(t.expertWins));
    RecordProperty("botWins", static_cast<int>(t.otherWins));
}

}  // namespace

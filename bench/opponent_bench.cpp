// What the computer opponent costs.
//
// BM_ComputerPass: the CPU of one pass over the 16-step search list plus the
// win check, on a mid-game board of a real seeded game on which no search
// finds a move (the board of the computer's last, empty pass of the turn
// given as the argument). The pauses are not in it: the pass's single-frame waits are resumed
// back to back, without the rest of the frame.
//
// BM_ExpertDecision: the CPU of one decision of the expert level, over the
// boards it decided on in seeded games against the normal level (every board
// of every turn, the expert playing player 1's side); each iteration is one
// decision on the next board of the set. The counters give the thread CPU
// time per decision: median, 99th percentile and the worst board of the set.
//
// BM_SoloGame: whole solo games on the virtual clock, from the deal to a win
// (or a cycle), the person played by the self-play bot through the input
// path, every frame of the engine run; items_per_second is games per second.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <memory>
#include <vector>

#include "../tests/opponent/ExpertBot.h"
#include "../tests/opponent/NormalBot.h"
#include "../tests/opponent/SoloSelfPlay.h"
#include "opponent/ExpertPlanner.h"
#include "engine/Engine.h"
#include "opponent/AI.h"
#include "table/Card.h"
#include "table/GameManager.h"
#include "table/Piles.h"

namespace {

using opponent_soak::SoloSelfPlay;

constexpr uint64_t kMidGameSeed = 5;
constexpr int kTurnCap = 3000;

engine::Routine onePass(opponent::AI& ai) {
    ai.moved = false;
    co_await ai.runSearchList();
    table::GameManager::instance->showWinPanel();
}

// Plays a seeded game until the computer has just handed back its turn
// `turn` or later, then takes back the card its pass turned onto the waste:
// what is left is the board its last pass looked at and found nothing on.
std::unique_ptr<SoloSelfPlay> boardOfAnEmptyPass(uint64_t seed, int turn) {
    auto game = std::make_unique<SoloSelfPlay>(seed, kTurnCap);
    table::GameManager& gm = game->gm();
    table::Card* passCard = nullptr;
    game->playUntil([&] {
        if (gm.playerNo == 2 || gm.turnNo < turn) return false;
        return true;
    });
    for (auto* c : table::cardsOf(*gm.waste2))
        if (c->flying()) passCard = c;
    while (gm.anyCardFlying()) game->frame();
    if (passCard && table::topCard(*gm.waste2) == passCard) {
        passCard->node()->setParent(gm.hand2, false);
        passCard->node()->setPosition({0, 0});
        passCard->actualParent = gm.hand2;
        passCard->SetBack();
    }
    gm.playerNo = 2;
    return game;
}

void BM_ComputerPass(benchmark::State& state) {
    auto game = boardOfAnEmptyPass(kMidGameSeed, static_cast<int>(state.range(0)));
    if (game->gm().winner != 0) {
        state.SkipWithError("the game ended before that turn");
        return;
    }
    engine::Engine& eng = game->engine();
    opponent::AI& ai = *opponent::AI::instance;
    auto& routines = eng.routines();
    const double now = eng.time();
    uint64_t frame = eng.frameCount();
    int resumes = 0;
    for (auto _ : state) {
        auto id = eng.startRoutine(onePass(ai), ai.node()->handle());
        while (routines.running(id)) {
            routines.resumeDue(now, ++frame);
            ++resumes;
        }
    }
    if (ai.moved) state.SkipWithError("the board was meant to give the computer no move");
    table::GameManager& gm = game->gm();
    int onBoard = 0;
    for (auto* s : gm.slotsExtra) onBoard += table::cardCount(*s);
    int up = 0;
    for (auto* f : gm.slotsAces) up += table::cardCount(*f);
    state.counters["frames_per_pass"] = benchmark::Counter(resumes, benchmark::Counter::kAvgIterations);
    state.counters["turn"] = gm.turnNo;
    state.counters["cards_in_slots"] = onBoard;
    state.counters["cards_on_foundations"] = up;
    state.counters["hand2"] = table::cardCount(*gm.hand2);
    state.counters["reserve2"] = table::cardCount(*gm.reserve2);
}
// After the computer's turn 12 (its reserve still in play) and turn 24.
BENCHMARK(BM_ComputerPass)->Arg(12)->Arg(24)->Unit(benchmark::kMicrosecond);

// Every board the expert decided on in `games` seeded games.
std::vector<opponent::ExpertBoard> expertBoards(int games) {
    std::vector<opponent::ExpertBoard> boards;
    for (int g = 0; g < games; ++g) {
        opponent_soak::ExpertBot expert;
        expert.boardsSeen = &boards;
        opponent_soak::Players p;
        p.seat1 = [&](const table::GameManager& gm, const opponent_soak::Refused& refused) {
            return expert.choose(gm, refused);
        };
        p.seat1TurnStarts = [&] { expert.startTurn(); };
        p.computerFast = true;
        SoloSelfPlay(static_cast<uint64_t>(100 + g), kTurnCap, std::move(p)).play();
    }
    return boards;
}

double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

void BM_ExpertDecision(benchmark::State& state) {
    static const std::vector<opponent::ExpertBoard> boards = expertBoards(10);
    std::vector<double> micros;
    std::size_t i = 0;
    for (auto _ : state) {
        opponent::ExpertPlanner planner;
        const opponent::ExpertBoard& b = boards[i++ % boards.size()];
        double start = threadSeconds();
        benchmark::DoNotOptimize(planner.decide(b));
        micros.push_back((threadSeconds() - start) * 1e6);
    }
    std::sort(micros.begin(), micros.end());
    auto at = [&](double q) { return micros[std::min(micros.size() - 1, static_cast<std::size_t>(q * double(micros.size())))]; };
    state.counters["boards"] = static_cast<double>(boards.size());
    state.counters["median_us"] = at(0.5);
    state.counters["p99_us"] = at(0.99);
    state.counters["worst_us"] = micros.back();
}
BENCHMARK(BM_ExpertDecision)->Unit(benchmark::kMicrosecond)->Iterations(20000);

void BM_SoloGame(benchmark::State& state) {
    uint64_t seed = 1;
    double turns = 0, frames = 0, gameSeconds = 0, ended = 0;
    for (auto _ : state) {
        opponent_soak::GameReport r = SoloSelfPlay(seed++, kTurnCap).play();
        if (!r.violations.empty()) state.SkipWithError(r.violations.front().c_str());
        turns += r.turns;
        frames += static_cast<double>(r.frames);
        gameSeconds += r.gameSeconds;
        ended += r.winner != 0;
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["turns_per_game"] = benchmark::Counter(turns, benchmark::Counter::kAvgIterations);
    state.counters["frames_per_game"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
    state.counters["game_seconds_per_game"] = benchmark::Counter(gameSeconds, benchmark::Counter::kAvgIterations);
    state.counters["won"] = benchmark::Counter(ended, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SoloGame)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();

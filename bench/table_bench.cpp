// One frame of the card table with all 104 cards (move handler, layouts,
// contact detection, drawing list), an idle menu frame, and the deal until
// every card lies in place.
#include <benchmark/benchmark.h>

#include <memory>

#include "FrameTiming.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "screens/Screens.h"
#include "table/GameManager.h"
#include "table/Piles.h"

namespace {

// The game's log lines (a feed that cannot be fetched here) stay out of the figures.
const engine::LogSink kQuiet = engine::setLogSink([](const std::string&) {});

std::unique_ptr<engine::Engine> makeEngine() {
    engine::EngineServices s;
    s.store = std::make_unique<engine::KeyValueStore>("");
    s.seed = 42;
    s.seeded = true;
    auto eng = std::make_unique<engine::Engine>(std::move(s));
    eng->setHeadless(true);
    screens::addScreens(*eng, {QUANDEL_ASSET_DIR, {}, {}, {}});
    return eng;
}

bool everyCardInPlace() {
    auto* gm = table::GameManager::instance;
    if (!gm || gm->anyCardFlying()) return false;
    int cards = 0;
    for (auto* p : {gm->hand1, gm->waste1, gm->reserve1, gm->hand2, gm->waste2, gm->reserve2}) cards += table::cardCount(*p);
    for (auto* p : gm->slotsExtra) cards += table::cardCount(*p);
    return cards == 104;
}

void BM_TableFrame(benchmark::State& state) {
    auto eng = makeEngine();
    eng->loadScene("gameScene");
    for (int i = 0; i < 90; ++i) eng->frame();
    FrameTimer timer;
    for (auto _ : state) timer.time([&] { eng->frame(); });
    timer.report(state);
}
BENCHMARK(BM_TableFrame)->Unit(benchmark::kMicrosecond);

void BM_IdleMenuFrame(benchmark::State& state) {
    auto eng = makeEngine();
    eng->loadScene("menuScene");
    for (int i = 0; i < 10; ++i) eng->frame();
    FrameTimer timer;
    for (auto _ : state) timer.time([&] { eng->frame(); });
    timer.report(state);
}
BENCHMARK(BM_IdleMenuFrame)->Unit(benchmark::kMicrosecond);

// From the request to load the table to the first frame with all 104 cards
// on their piles (virtual clock: 52 deal steps of one frame each).
void BM_DealUntilEveryCardInPlace(benchmark::State& state) {
    auto eng = makeEngine();
    int frames = 0;
    for (auto _ : state) {
        eng->loadScene("gameScene");
        frames = 0;
        do {
            eng->frame();
            ++frames;
        } while (!everyCardInPlace() && frames < 600);
    }
    state.counters["frames"] = frames;
}
BENCHMARK(BM_DealUntilEveryCardInPlace)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// The saved game's cost on the game thread. SaveGame on a table of 104
// cards: after a typical move (a dozen keys change) and into an empty slot
// (all 664 keys new), timed with the store's frame end, which hands the
// changes to the writer thread. And the first frame of the table opened on a
// saved game (LoadGame builds 104 cards) beside the first frame of a new deal.
// Each benchmark reports the median and p99 of single operations.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <stdexcept>

#include "TempDir.h"
#include "FrameTiming.h"
#include "engine/Engine.h"
#include "savegame/RecordKeys.h"
#include "savegame/SaveLoad.h"
#include "screens/Screens.h"
#include "table/Card.h"
#include "table/GameManager.h"
#include "table/Piles.h"

namespace {

namespace fs = std::filesystem;


// A duel table on a store file with its writer thread, as the game runs.
struct Table {
    TempDir dir{"quandel-savebench"};
    std::unique_ptr<engine::Engine> eng;

    Table() {
        engine::EngineServices s;
        s.store = std::make_unique<engine::KeyValueStore>(dir / "quandel.db");
        s.seed = 42;
        s.seeded = true;
        eng = std::make_unique<engine::Engine>(std::move(s));
        eng->setHeadless(true);
        screens::addScreens(*eng, {QUANDEL_ASSET_DIR, {}, {}, {}});
        openTable();
        frames(70);  // the deal
    }
    ~Table() { eng->store().flush(); }

    void frames(int n) {
        for (int i = 0; i < n; ++i) eng->frame();
    }
    void openTable() {
        eng->loadScene("gameScene");
        frames(1);
    }
    table::GameManager& gm() { return *table::GameManager::instance; }
    void save() { savegame::SaveLoad::instance->SaveGame(); }
};

// One move: the top card of hand 1 goes to waste 1, or back, as a pass and
// the refill would move it.
void moveOneCard(table::GameManager& gm, bool forth) {
    engine::Node* from = forth ? gm.hand1 : gm.waste1;
    engine::Node* to = forth ? gm.waste1 : gm.hand1;
    if (table::Card* c = table::topCard(*from)) {
        c->node()->setParent(to, false);
        c->actualParent = to;
    }
}

void BM_SaveGameAfterAMove(benchmark::State& state) {
    Table t;
    t.save();
    t.eng->store().endFrame();
    FrameTimer timer;
    bool forth = true;
    for (auto _ : state) {
        moveOneCard(t.gm(), forth);
        forth = !forth;
        timer.time([&] {
            t.save();
            t.eng->store().endFrame();
        });
        t.eng->store().flush();  // one save per frame at most: the writer has caught up
    }
    timer.report(state);
}
BENCHMARK(BM_SaveGameAfterAMove)->Unit(benchmark::kMicrosecond);

void BM_SaveGameIntoAnEmptySlot(benchmark::State& state) {
    Table t;
    t.save();
    t.eng->store().endFrame();
    t.eng->store().flush();
    std::vector<std::string> slotKeys;
    for (auto& [key, value] : t.eng->store().all())
        if (!key.empty() && key.back() == '0') slotKeys.push_back(key);
    FrameTimer timer;
    for (auto _ : state) {
        for (auto& k : slotKeys) t.eng->store().deleteKey(k);
        t.eng->store().endFrame();
        t.eng->store().flush();
        timer.time([&] {
            t.save();
            t.eng->store().endFrame();
        });
        t.eng->store().flush();
    }
    timer.report(state);
    state.counters["keys"] = static_cast<double>(slotKeys.size());
}
BENCHMARK(BM_SaveGameIntoAnEmptySlot)->Unit(benchmark::kMicrosecond);

// From the frame that opens the table to that frame's drawing list: the
// layouts, the controllers, then LoadGame (range 1) or the start of a deal
// (range 0), and the first update and drawing of the table.
void BM_FirstFrameOfTheTable(benchmark::State& state) {
    const bool restore = state.range(0) != 0;
    Table t;
    t.save();
    auto& store = t.eng->store();
    FrameTimer timer;
    for (auto _ : state) {
        store.setInt("LoadSolo", 0);
        store.setInt(savegame::keys::slotKey(savegame::keys::kHasSaveNew, 0), restore ? 1 : 0);
        t.eng->loadScene("gameScene");
        timer.time([&] { t.eng->frame(); });
        state.PauseTiming();
        t.frames(restore ? 1 : 60);  // a deal's cards in place, so the next load destroys the same table
        state.ResumeTiming();
    }
    timer.report(state);
}
BENCHMARK(BM_FirstFrameOfTheTable)->ArgName("restore")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

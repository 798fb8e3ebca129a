// What a save costs the game thread: writing a 664-key record into the
// key-value store, against doing the SQLite transaction on the game thread
// and against a plain std::map. Each benchmark times every iteration itself
// and reports the median and 99th percentile in microseconds (median_us,
// p99_us), since a save that is usually cheap but sometimes slow still drops
// a frame.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "TempDir.h"
#include "engine/store/KeyValueStore.h"

namespace {

namespace fs = std::filesystem;
using engine::KeyValueStore;
using engine::StoreValue;
using Clock = std::chrono::steady_clock;

constexpr int kRecordKeys = 664;


// Per-iteration times, reported as manual time plus median and p99 counters.
class Samples {
public:
    template <typename F>
    void time(benchmark::State& state, F&& work) {
        const auto start = Clock::now();
        work();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        seconds_.push_back(seconds);
    }

    void report(benchmark::State& state) {
        if (seconds_.empty()) return;
        std::sort(seconds_.begin(), seconds_.end());
        auto at = [&](double q) { return seconds_[static_cast<size_t>(q * static_cast<double>(seconds_.size() - 1))] * 1e6; };
        state.counters["median_us"] = at(0.5);
        state.counters["p99_us"] = at(0.99);
        state.counters["max_us"] = seconds_.back() * 1e6;
    }

private:
    std::vector<double> seconds_;
};

// Key names shaped like the game's: a section, an index and a field.
const std::vector<std::string>& recordKeys() {
    static const std::vector<std::string> keys = [] {
        const char* fields[] = {"won", "time", "name", "moves", "score", "title", "stars", "best"};
        std::vector<std::string> names;
        for (int i = 0; i < kRecordKeys; ++i)
            names.push_back("records.deal" + std::to_string(i / 8) + "." + fields[i % 8]);
        return names;
    }();
    return keys;
}

// Value `version` of key i; a third each of ints, floats and strings.
StoreValue recordValue(int i, int version) {
    switch (i % 3) {
    case 0: return StoreValue(static_cast<int32_t>(version * 1000 + i));
    case 1: return StoreValue(static_cast<float>(version) * 0.25f + static_cast<float>(i));
    default: return StoreValue("player text " + std::to_string(version) + "/" + std::to_string(i));
    }
}

// The record where the first `changed` keys are at `version`, the rest at 0.
std::vector<StoreValue> record(int changed, int version) {
    std::vector<StoreValue> values;
    for (int i = 0; i < kRecordKeys; ++i) values.push_back(recordValue(i, i < changed ? version : 0));
    return values;
}

void writeRecord(KeyValueStore& store, const std::vector<StoreValue>& values) {
    const auto& keys = recordKeys();
    for (size_t i = 0; i < values.size(); ++i) {
        const std::string& key = keys[i];
        std::visit(
            [&](const auto& value) {
                using T = std::decay_t<decltype(value)>;
                if constexpr (std::is_same_v<T, int32_t>) store.setInt(key, value);
                else if constexpr (std::is_same_v<T, float>) store.setFloat(key, value);
                else store.setString(key, value);
            },
            values[i]);
    }
}

std::unique_ptr<KeyValueStore> storeWithRecord(const fs::path& file, KeyValueStore::WriterMode mode) {
    auto store = std::make_unique<KeyValueStore>(file, mode);
    writeRecord(*store, record(0, 0));
    store->endFrame();
    store->flush();
    return store;
}

// Game-thread cost of a save: set every key of the record (only `changed`
// of them to new values) and end the frame. range(1) = 1 waits for the
// writer between saves, as a game saving at most once per frame would see;
// 0 saves back to back while the writer is still busy.
void BM_StoreSave(benchmark::State& state) {
    const int changed = static_cast<int>(state.range(0));
    const bool writerIdle = state.range(1) != 0;
    TempDir dir;
    auto store = storeWithRecord(dir / "kv.db", KeyValueStore::WriterMode::BackgroundThread);
    Samples samples;
    int version = 0;
    for (auto _ : state) {
        const std::vector<StoreValue> values = record(changed, ++version);
        samples.time(state, [&] {
            writeRecord(*store, values);
            store->endFrame();
        });
        if (writerIdle) store->flush();
    }
    store->flush();
    samples.report(state);
    state.counters["rows_per_save"] = static_cast<double>(store->rowsWritten() - kRecordKeys) / static_cast<double>(version);
}
BENCHMARK(BM_StoreSave)
    ->ArgNames({"changed", "writer_idle"})
    ->Args({20, 1})
    ->Args({kRecordKeys, 1})
    ->Args({20, 0})
    ->Args({kRecordKeys, 0})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// One 664-key batch onto the disk. Same thread: endFrame() does the whole
// transaction (the browser build's save). Background: the time from
// endFrame() until flush() sees the batch committed.
void BM_StoreFlush664(benchmark::State& state) {
    const bool sameThread = state.range(0) != 0;
    TempDir dir;
    auto store = storeWithRecord(dir / "kv.db", sameThread ? KeyValueStore::WriterMode::SameThread
                                                           : KeyValueStore::WriterMode::BackgroundThread);
    Samples samples;
    int version = 0;
    for (auto _ : state) {
        writeRecord(*store, record(kRecordKeys, ++version));
        samples.time(state, [&] {
            store->endFrame();
            store->flush();
        });
    }
    samples.report(state);
}
BENCHMARK(BM_StoreFlush664)->ArgName("same_thread")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

struct RawDb {
    sqlite3* db = nullptr;
    sqlite3_stmt* insert = nullptr;
    ~RawDb() {
        sqlite3_finalize(insert);
        sqlite3_close(db);
    }
    void exec(const char* sql) const {
        if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(db));
    }
};

void bindValue(sqlite3_stmt* insert, const StoreValue& value) {
    sqlite3_bind_int(insert, 2, static_cast<int>(value.index()));
    if (const auto* i = std::get_if<int32_t>(&value)) sqlite3_bind_int(insert, 3, *i);
    else if (const auto* f = std::get_if<float>(&value)) sqlite3_bind_double(insert, 3, *f);
    else {
        const auto& s = std::get<std::string>(value);
        sqlite3_bind_text(insert, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
    }
}

// The naive save: one transaction of 664 INSERT OR REPLACE on the game
// thread (statement prepared once). range(0) = 0 with SQLite's defaults
// (rollback journal, synchronous FULL), 1 with WAL and synchronous NORMAL
// like the store.
void BM_NaiveSqliteSave664(benchmark::State& state) {
    TempDir dir;
    RawDb raw;
    sqlite3_open((dir / "naive.db").c_str(), &raw.db);
    if (state.range(0) != 0) raw.exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;");
    raw.exec("CREATE TABLE kv(key TEXT PRIMARY KEY, type INTEGER, value)");
    sqlite3_prepare_v2(raw.db, "INSERT OR REPLACE INTO kv(key, type, value) VALUES(?1, ?2, ?3)", -1, &raw.insert,
                       nullptr);
    const auto& keys = recordKeys();
    Samples samples;
    int version = 0;
    for (auto _ : state) {
        const std::vector<StoreValue> values = record(kRecordKeys, ++version);
        samples.time(state, [&] {
            raw.exec("BEGIN");
            for (int i = 0; i < kRecordKeys; ++i) {
                sqlite3_bind_text(raw.insert, 1, keys[i].data(), static_cast<int>(keys[i].size()), SQLITE_STATIC);
                bindValue(raw.insert, values[i]);
                sqlite3_step(raw.insert);
                sqlite3_reset(raw.insert);
            }
            raw.exec("COMMIT");
        });
    }
    samples.report(state);
}
BENCHMARK(BM_NaiveSqliteSave664)->ArgName("wal")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The floor: the same 664 writes into a plain std::map.
void BM_StdMapWrite664(benchmark::State& state) {
    const auto& keys = recordKeys();
    std::map<std::string, StoreValue> map;
    const std::vector<StoreValue> initial = record(0, 0);
    for (int i = 0; i < kRecordKeys; ++i) map[keys[i]] = initial[i];
    Samples samples;
    int version = 0;
    for (auto _ : state) {
        const std::vector<StoreValue> values = record(kRecordKeys, ++version);
        samples.time(state, [&] {
            for (int i = 0; i < kRecordKeys; ++i) map[keys[i]] = values[i];
        });
        benchmark::DoNotOptimize(map);
    }
    samples.report(state);
}
BENCHMARK(BM_StdMapWrite664)->UseManualTime()->Unit(benchmark::kMicrosecond);

void makeStoreFile(const fs::path& file, int keys) {
    KeyValueStore store(file, KeyValueStore::WriterMode::SameThread);
    for (int i = 0; i < keys; ++i) store.setString("records.entry" + std::to_string(i), "saved value " + std::to_string(i));
}

// The integrity check the store runs when it opens a file, on 700 keys.
void BM_QuickCheck700(benchmark::State& state) {
    TempDir dir;
    makeStoreFile(dir / "kv.db", 700);
    RawDb raw;
    sqlite3_open((dir / "kv.db").c_str(), &raw.db);
    Samples samples;
    for (auto _ : state) samples.time(state, [&] { raw.exec("PRAGMA quick_check"); });
    samples.report(state);
}
BENCHMARK(BM_QuickCheck700)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Opening a 700-key store: the check, reading every row, preparing statements.
void BM_StoreOpen700(benchmark::State& state) {
    TempDir dir;
    makeStoreFile(dir / "kv.db", 700);
    Samples samples;
    for (auto _ : state) {
        std::unique_ptr<KeyValueStore> store;
        samples.time(state, [&] { store = std::make_unique<KeyValueStore>(dir / "kv.db"); });
        benchmark::DoNotOptimize(store->all().size());
    }
    samples.report(state);
}
BENCHMARK(BM_StoreOpen700)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

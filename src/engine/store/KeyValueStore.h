#pragma once
// Persistent key-value store of typed values (int, float, string).
//
// Every value lives in memory, so reads never touch the disk. Writes mark the
// key dirty; endFrame() hands the dirty keys of the frame to the writer as one
// batch, which a background thread (or, where threads are unavailable, the
// caller on the same thread) writes to SQLite in a single transaction. After a
// crash the file therefore holds the state of some earlier frame boundary.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "engine/store/StoreValue.h"

namespace engine {

class StoreWriter;

// Whether changes reach the disk: Kept; Retrying after a write failed (a
// full disk), the values held in memory and written with a later change;
// NotKept when the file cannot be written at all this run. `reason` is the
// failure in the system's words.
struct StoreHealth {
    enum Kind { Kept, Retrying, NotKept };
    Kind kind = Kept;
    std::string reason;
};

class KeyValueStore {
public:
    enum class WriterMode { BackgroundThread, SameThread };

    // Opens (or creates) the SQLite file at `file`. A damaged file (not a
    // database, corrupt) is renamed aside to "<file>.damaged-<time>", logged,
    // and the store starts empty; a file that cannot be written (full disk,
    // read-only folder) stays as it is. An empty path gives a memory-only store.
    explicit KeyValueStore(std::filesystem::path file, WriterMode mode = WriterMode::BackgroundThread);
    // Reads `file` if it can, writes nothing there, and reports NotKept for
    // `reason`: for a data folder that cannot be written.
    struct ReadOnly {
        std::string reason;
    };
    KeyValueStore(std::filesystem::path file, ReadOnly readOnly);
    ~KeyValueStore();  // flushes everything pending
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    int32_t getInt(const std::string& key, int32_t fallback = 0) const;
    float getFloat(const std::string& key, float fallback = 0.0f) const;
    std::string getString(const std::string& key, const std::string& fallback = "") const;
    bool hasKey(const std::string& key) const;

    void setInt(const std::string& key, int32_t value);
    void setFloat(const std::string& key, float value);
    void setString(const std::string& key, const std::string& value);
    void deleteKey(const std::string& key);

    const std::map<std::string, StoreValue>& all() const { return values_; }

    // Called once per frame: queues the keys changed since the last call as
    // one transaction. Never waits on the disk.
    void endFrame();
    // Blocks until every queued batch is on disk, or its write has failed and
    // been logged (used at quit and in tests).
    void flush();

    // A memory-only store holding this store's values as they are now.
    std::unique_ptr<KeyValueStore> memoryCopy() const;

    const std::filesystem::path& file() const { return file_; }
    StoreHealth health() const;
    // Rows the writer has put into (or deleted from) the file so far; lets
    // tests and benchmarks see that unchanged keys are not written.
    uint64_t rowsWritten() const;

private:
    using Values = std::map<std::string, StoreValue>;
    using Entry = Values::value_type;

    const StoreValue* find(const std::string& key) const;
    template <typename T>
    void put(const std::string& key, const T& value);
    void touch(const Entry& entry);
    void fillFrameChanges(StoreBatch& batch);

    std::filesystem::path file_;
    Values values_;
    // Hash index over values_ (views of its keys), so a read or set costs
    // one hash instead of a dozen string compares down the tree.
    std::unordered_map<std::string_view, Values::iterator> index_;
    // What changed this frame: entries of values_ that were set (map nodes
    // never move, and deleteKey drops an entry before erasing it), and keys
    // that were deleted. Keeping pointers rather than copies makes a set
    // cost little more than the map lookup; values are copied once, at
    // endFrame. The writer drops changes that put back what is on disk.
    std::vector<const Entry*> touched_;
    std::vector<std::string> deleted_;
    StoreBatch nextBatch_;  // a written batch handed back, refilled at endFrame
    std::unique_ptr<StoreWriter> writer_;  // null for a memory-only store
    std::string notKept_;                  // why a file given could not be used
    void buildIndex();
};

}  // namespace engine

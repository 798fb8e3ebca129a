#pragma once
// Takes the batches of changes the store hands over at frame ends and writes
// each to the database in one transaction: on its own thread, or right away
// on the caller's thread where threads are unavailable.
//
// When the writer falls behind, batches that queued up meanwhile are merged
// in order and committed together; that commit is still the state of a frame
// boundary. A failed write leaves the file at its last commit and is retried,
// merged under the next batch, so the file never holds a partial frame.
//
// The writer keeps its own copy of what the file holds and writes only
// changes that differ from it, so a key changed and changed back between
// two writes costs no row.
//
// Batches go back to the game thread once written, strings and all, to be
// filled again: a save then mostly copies into memory it already has, and
// the two threads do not fight over the allocator.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/store/KeyValueStore.h"
#include "engine/store/StoreDatabase.h"
#include "engine/store/StoreValue.h"

namespace engine {

class StoreWriter {
public:
    // `onDisk` is what the database holds now.
    StoreWriter(std::unique_ptr<StoreDatabase> db, std::map<std::string, StoreValue> onDisk,
                KeyValueStore::WriterMode mode);
    ~StoreWriter();  // writes what is queued, then stops the thread
    StoreWriter(const StoreWriter&) = delete;
    StoreWriter& operator=(const StoreWriter&) = delete;

    // Queues one frame's changes, at most one per key, and returns a used
    // batch (possibly empty) to fill next time. In background mode this only
    // takes a lock the writer holds for swaps, never for disk work.
    StoreBatch submit(StoreBatch batch);
    // Returns once every submitted batch has been written (or has failed).
    void flush();

    uint64_t rowsWritten() const { return rowsWritten_.load(std::memory_order_relaxed); }
    // Kept, or Retrying with the reason while writes keep failing, or NotKept
    // once the file has gone. Safe to call from the game thread.
    StoreHealth health() const;

private:
    using Changes = std::vector<const StoreChange*>;

    void run();
    void write(const std::vector<StoreBatch>& batches);
    Changes pendingChanges(const std::vector<StoreBatch>& batches);
    Changes withoutUnchanged(Changes changes) const;
    void remember(const Changes& written);
    void reportFailure(const std::string& error);
    void setHealth(StoreHealth health);
    void recycle(std::vector<StoreBatch> batches);

    std::unique_ptr<StoreDatabase> db_;

    std::mutex mutex_;
    std::condition_variable wake_;      // work queued or stopping
    std::condition_variable finished_;  // a write ended
    std::vector<StoreBatch> queue_;
    std::vector<StoreBatch> spare_;  // written batches, for the game thread to refill
    uint64_t submitted_ = 0;         // batches handed over
    uint64_t done_ = 0;              // batches written or failed
    bool stopping_ = false;

    // Used by whoever writes (the writer thread, or the caller in same-thread
    // mode), never both.
    std::map<std::string, StoreValue> onDisk_;
    StoreBatch merged_;  // several batches (and the carry) as one
    StoreBatch carry_;   // changes a failed write could not commit
    bool failing_ = false;
    bool fileGone_ = false;

    mutable std::mutex healthMutex_;
    StoreHealth health_;

    std::atomic<uint64_t> rowsWritten_{0};
    std::thread thread_;  // last: started once everything above exists
};

}  // namespace engine

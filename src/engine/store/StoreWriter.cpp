/*
 * Turns submitted batches into database writes, with thread_ being joinable as the sign of which
 * mode is in use. In background mode submit() queues a batch and run() takes the whole queue,
 * writes it with no lock held and then advances done_, which flush() waits on. In write(),
 * pendingChanges() reduces the carry and the batches to one list, withoutUnchanged() drops what
 * onDisk_ already holds, and the outcome goes into onDisk_ on success or carry_ on failure. mutex_
 * guards the queue, the spares, the counters and the stop flag; health_ has its own lock, so
 * health() never waits for the queue.
 */
#include "engine/store/StoreWriter.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "engine/Log.h"

namespace engine {

namespace {
// Enough for the batches in flight when saves come faster than the disk.
constexpr size_t kMaxSpareBatches = 4;
}  // namespace

StoreWriter::StoreWriter(std::unique_ptr<StoreDatabase> db, std::map<std::string, StoreValue> onDisk,
                         KeyValueStore::WriterMode mode)
    : db_(std::move(db)), onDisk_(std::move(onDisk)) {
    // Told at once, before a write has had the chance to fail.
    if (!db_->troubleAtOpen().empty()) {
        health_ = {StoreHealth::Retrying, db_->troubleAtOpen()};
        failing_ = true;  // the opening has said so in the log
    }
    // Started after health_ and failing_ are set above, since run() may use both at once. In the
    // other mode thread_ stays empty.
    if (mode == KeyValueStore::WriterMode::BackgroundThread) thread_ = std::thread([this] { run(); });
}

StoreWriter::~StoreWriter() {
    if (!thread_.joinable()) return;
    {
        std::lock_guard lock(mutex_);
        // Set under the lock so that run() cannot test its condition, miss the notification and
        // then sleep for good.
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

StoreBatch StoreWriter::submit(StoreBatch batch) {
    if (!thread_.joinable()) {
        std::vector<StoreBatch> batches;
        batches.push_back(std::move(batch));
        write(batches);
        // write() only reads the batch, so the caller gets its own one back with its storage
        // intact.
        return std::move(batches.front());
    }
    StoreBatch spare;
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(batch));
        ++submitted_;
        if (!spare_.empty()) {
            spare = std::move(spare_.back());
            spare_.pop_back();
        }
    }
    wake_.notify_one();
    return spare;
}

void StoreWriter::flush() {
    if (!thread_.joinable()) {
        // An empty list makes pendingChanges() work from the carry alone, which retries the failed
        // changes.
        if (!carry_.empty()) write({});
        return;
    }
    std::unique_lock lock(mutex_);
    // Batches submitted after this point are not waited for: with submitted_ at 5, the wait ends
    // once done_ reaches 5, even if a sixth has been queued.
    const uint64_t target = submitted_;
    finished_.wait(lock, [&] { return done_ >= target; });
}

void StoreWriter::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
        // Stopping alone does not end the loop; a queue that still has batches is written first.
        if (queue_.empty()) break;
        std::vector<StoreBatch> batches = std::move(queue_);
        queue_.clear();
        // Read under the same lock that took the queue, so it counts exactly the batches up to
        // this round. Batches queued during the write belong to the next one.
        const uint64_t taken = submitted_;
        lock.unlock();
        write(batches);
        recycle(std::move(batches));
        lock.lock();
        // Advanced after a failed write too, otherwise flush() would hang while the disk refuses.
        done_ = taken;
        finished_.notify_all();
    }
    lock.unlock();
    // A last try for changes an earlier failure left behind.
    if (!carry_.empty()) write({});
}

void StoreWriter::write(const std::vector<StoreBatch>& batches) {
    if (fileGone_) return;
    const Changes changes = withoutUnchanged(pendingChanges(batches));
    if (changes.empty()) return;
    if (std::optional<std::string> error = db_->write(changes)) {
        StoreBatch failed;
        // Copied, because the pointers lead into merged_ or into batches that are about to be
        // handed back for refilling.
        for (const StoreChange* change : changes) failed.push_back(*change);
        carry_ = std::move(failed);
        reportFailure(*error);
        return;
    }
    carry_.clear();
    rowsWritten_.fetch_add(changes.size(), std::memory_order_relaxed);
    // Done only after a commit, so that a change that failed still differs from onDisk_ and is not
    // filtered out on its retry.
    remember(changes);
    if (failing_) {
        failing_ = false;
        setHealth({});
        logWarning("store: writing " + db_->file().string() + " works again");
    }
    if (db_->fileWasMoved()) {
        // Final: from here on write() returns at its first line.
        fileGone_ = true;
        setHealth({StoreHealth::NotKept, "the file was deleted or moved"});
        logWarning("store: " + db_->file().string() +
            " was deleted or moved while open; later changes are kept in memory only");
    }
}

// The carried changes and then each batch, applied in order: the state at
// the last of these frame boundaries, one change per key.
StoreWriter::Changes StoreWriter::pendingChanges(const std::vector<StoreBatch>& batches) {
    Changes changes;
    if (carry_.empty() && batches.size() == 1) {
        // A lone batch has one change per key already, so it needs no merging. The pointers lead
        // into the caller's batch, which must outlive the list.
        for (const StoreChange& change : batches.front()) changes.push_back(&change);
        return changes;
    }
    std::map<std::string, std::optional<StoreValue>> merged;
    // Later entries replace earlier ones: a carried k=1, then k=2 in one batch and a removal of k
    // in the next, leave just the removal. The carry is moved from, while the batches are copied
    // because they go back to be refilled.
    for (StoreChange& change : carry_) merged.insert_or_assign(std::move(change.key), std::move(change.value));
    for (const StoreBatch& batch : batches) {
        for (const StoreChange& change : batch) merged.insert_or_assign(change.key, change.value);
    }
    merged_.clear();
    while (!merged.empty()) {
        // Keys inside a map are const; extracting the node is what allows the string to be moved
        // out instead of copied.
        auto node = merged.extract(merged.begin());
        merged_.push_back({std::move(node.key()), std::move(node.mapped())});
    }
    // Pointers are taken only now that merged_ has stopped growing, as growth would move its
    // elements.
    for (const StoreChange& change : merged_) changes.push_back(&change);
    return changes;
}

// Sorted by key too, which lets SQLite walk its index in order.
StoreWriter::Changes StoreWriter::withoutUnchanged(Changes changes) const {
    // With only a=1 on disk, setting a to 1 and removing b are dropped, while setting a to 2 and
    // removing a are kept.
    std::erase_if(changes, [&](const StoreChange* change) {
        const auto it = onDisk_.find(change->key);
        if (it == onDisk_.end()) return !change->value.has_value();
        return change->value && sameStoreValue(it->second, *change->value);
    });
    std::sort(changes.begin(), changes.end(), [](const StoreChange* a, const StoreChange* b) { return a->key < b->key; });
    return changes;
}

void StoreWriter::remember(const Changes& written) {
    for (const StoreChange* change : written) {
        if (change->value)
            onDisk_.insert_or_assign(change->key, *change->value);
        else
            onDisk_.erase(change->key);
    }
}

void StoreWriter::recycle(std::vector<StoreBatch> batches) {
    std::lock_guard lock(mutex_);
    for (StoreBatch& batch : batches) {
        // Batches beyond the limit are freed along with the vector. The kept ones still hold their
        // old contents when submit() hands them out.
        if (spare_.size() < kMaxSpareBatches) spare_.push_back(std::move(batch));
    }
}

StoreHealth StoreWriter::health() const {
    std::lock_guard lock(healthMutex_);
    return health_;
}

void StoreWriter::setHealth(StoreHealth health) {
    std::lock_guard lock(healthMutex_);
    health_ = std::move(health);
}

// Logged once while writes keep failing; the latest reason is what the
// player is told.
void StoreWriter::reportFailure(const std::string& error) {
    setHealth({StoreHealth::Retrying, error});
    if (failing_) return;
    failing_ = true;
    logWarning("store: cannot write " + db_->file().string() + " (" + error +
        "); values stay in memory and the write is retried with later changes");
}

}  // namespace engine

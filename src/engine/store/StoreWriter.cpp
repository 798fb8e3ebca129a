#include "engine/store/StoreWriter.h"

#include <algorithm>
#include <map>
#include <optional>
#include <utility>

#include "engine/Log.h"

namespace engine {

StoreWriter::StoreWriter(std::unique_ptr<StoreDatabase> db, std::map<std::string, StoreValue> onDisk,
                         KeyValueStore::WriterMode mode)
    : db_(std::move(db)), onDisk_(std::move(onDisk)) {
    if (mode == KeyValueStore::WriterMode::BackgroundThread) thread_ = std::thread([this] { run(); });
}

StoreWriter::~StoreWriter() {
    if (!thread_.joinable()) return;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void StoreWriter::submit(StoreBatch batch) {
    if (!thread_.joinable()) {
        std::vector<StoreBatch> batches;
        batches.push_back(std::move(batch));
        write(std::move(batches));
        return;
    }
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(batch));
        ++submitted_;
    }
    wake_.notify_one();
}

void StoreWriter::flush() {
    if (!thread_.joinable()) {
        if (!carry_.empty()) write({});
        return;
    }
    std::unique_lock lock(mutex_);
    const uint64_t target = submitted_;
    finished_.wait(lock, [&] { return done_ >= target; });
}

void StoreWriter::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) break;
        std::vector<StoreBatch> batches = std::move(queue_);
        queue_.clear();
        const uint64_t taken = submitted_;
        lock.unlock();
        write(std::move(batches));
        lock.lock();
        done_ = taken;
        finished_.notify_all();
    }
    lock.unlock();
    // A last try for changes an earlier failure left behind.
    if (!carry_.empty()) write({});
}

void StoreWriter::write(std::vector<StoreBatch> batches) {
    if (fileGone_) return;
    StoreBatch batch = withoutUnchanged(mergeWithCarry(std::move(batches)));
    if (batch.empty()) return;
    if (std::optional<std::string> error = db_->write(batch)) {
        carry_ = std::move(batch);
        reportFailure(*error);
        return;
    }
    rowsWritten_.fetch_add(batch.size(), std::memory_order_relaxed);
    remember(std::move(batch));
    if (failing_) {
        failing_ = false;
        log("store: writing " + db_->file().string() + " works again");
    }
    if (db_->fileWasMoved()) {
        fileGone_ = true;
        log("store: " + db_->file().string() +
            " was deleted or moved while open; later changes are kept in memory only");
    }
}

// Sorted by key too, which lets SQLite walk its index in order.
StoreBatch StoreWriter::withoutUnchanged(StoreBatch changes) const {
    std::erase_if(changes, [&](const StoreChange& change) {
        const auto it = onDisk_.find(change.key);
        if (it == onDisk_.end()) return !change.value.has_value();
        return change.value && sameStoreValue(it->second, *change.value);
    });
    std::sort(changes.begin(), changes.end(),
              [](const StoreChange& a, const StoreChange& b) { return a.key < b.key; });
    return changes;
}

void StoreWriter::remember(StoreBatch written) {
    for (StoreChange& change : written) {
        if (change.value)
            onDisk_.insert_or_assign(std::move(change.key), std::move(*change.value));
        else
            onDisk_.erase(change.key);
    }
}

// Applies the carried changes and then each batch in order, so the result is
// the state at the last of these frame boundaries.
StoreBatch StoreWriter::mergeWithCarry(std::vector<StoreBatch> batches) {
    if (carry_.empty() && batches.size() == 1) return std::move(batches.front());
    std::map<std::string, std::optional<StoreValue>> merged;
    for (StoreChange& change : carry_) merged[std::move(change.key)] = std::move(change.value);
    carry_.clear();
    for (StoreBatch& batch : batches) {
        for (StoreChange& change : batch) merged[std::move(change.key)] = std::move(change.value);
    }
    StoreBatch result;
    result.reserve(merged.size());
    for (auto& [key, value] : merged) result.push_back({key, std::move(value)});
    return result;
}

void StoreWriter::reportFailure(const std::string& error) {
    if (failing_) return;
    failing_ = true;
    log("store: cannot write " + db_->file().string() + " (" + error +
        "); values stay in memory and the write is retried with later changes");
}

}  // namespace engine

/*
 * Answers reads from values held in memory and passes changes to a background store in one batch
 * per frame. Loading fills values_, and index_ finds its entries by key. A set changes the entry
 * at once and notes its address in touched_, while a delete notes the key in deleted_. endFrame()
 * turns both lists into a batch for writer_, so a change reaches the writer only after that call.
 * Without a writer the store works the same in memory and the notes are dropped.
 */
#include "engine/store/KeyValueStore.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <type_traits>

#include "engine/Log.h"
#include "engine/store/StoreDatabase.h"
#include "engine/store/StoreWriter.h"

namespace engine {

namespace {

// Whether `stored` already is `value`; floats by bit pattern, as in sameStoreValue.
template <typename T>
bool holds(const StoreValue& stored, const T& value) {
    // A value of another type counts as different, so replacing int 1 with float 1.0 is a change.
    const T* current = std::get_if<T>(&stored);
    if (!current) return false;
    if constexpr (std::is_same_v<T, float>) {
        // Plain == would take -0.0 for 0.0 and lose that change.
        return std::bit_cast<uint32_t>(*current) == std::bit_cast<uint32_t>(value);
    } else {
        return *current == value;
    }
}

}  // namespace

KeyValueStore::KeyValueStore(std::filesystem::path file, WriterMode mode) : file_(std::move(file)) {
    if (file_.empty()) return;  // memory only
    if (std::unique_ptr<StoreDatabase> db = StoreDatabase::open(file_, values_, notKept_))
        writer_ = std::make_unique<StoreWriter>(std::move(db), values_, mode);
    else if (notKept_.empty())
        notKept_ = "the file cannot be used";
    buildIndex();
}

// writer_ stays null here, so sets change memory alone.
KeyValueStore::KeyValueStore(std::filesystem::path file, ReadOnly readOnly)
    : file_(std::move(file)), notKept_(std::move(readOnly.reason)) {
    StoreDatabase::read(file_, values_);
    buildIndex();
}

// index_ holds iterators into values_, so values_ must be a container whose iterators survive
// inserts and the erasing of other entries. Runs after loading; put() and deleteKey() then keep
// the two in step.
void KeyValueStore::buildIndex() {
    index_.reserve(values_.size());
    for (auto it = values_.begin(); it != values_.end(); ++it) index_.emplace(it->first, it);
}

StoreHealth KeyValueStore::health() const {
    if (!notKept_.empty()) return {StoreHealth::NotKept, notKept_};
    return writer_ ? writer_->health() : StoreHealth{};
}

KeyValueStore::~KeyValueStore() {
    // Changes since the last frame must be submitted before the flush, or they would be lost.
    endFrame();
    flush();
}

const StoreValue* KeyValueStore::find(const std::string& key) const {
    const auto it = index_.find(key);
    return it == index_.end() ? nullptr : &it->second->second;
}

// The getters never convert: an int 3 read through getFloat() gives the fallback, just as a
// missing key does.
int32_t KeyValueStore::getInt(const std::string& key, int32_t fallback) const {
    const StoreValue* value = find(key);
    const int32_t* number = value ? std::get_if<int32_t>(value) : nullptr;
    return number ? *number : fallback;
}

float KeyValueStore::getFloat(const std::string& key, float fallback) const {
    const StoreValue* value = find(key);
    const float* number = value ? std::get_if<float>(value) : nullptr;
    return number ? *number : fallback;
}

std::string KeyValueStore::getString(const std::string& key, const std::string& fallback) const {
    const StoreValue* value = find(key);
    const std::string* text = value ? std::get_if<std::string>(value) : nullptr;
    return text ? *text : fallback;
}

bool KeyValueStore::hasKey(const std::string& key) const { return index_.count(key) != 0; }

void KeyValueStore::setInt(const std::string& key, int32_t value) { put(key, value); }

void KeyValueStore::setFloat(const std::string& key, float value) {
    // SQLite turns a NaN into NULL, which would read back as a damaged row.
    if (std::isnan(value)) {
        logWarning("store: not storing NaN for key '" + key + "'; it keeps its previous value");
        return;
    }
    put(key, value);
}

void KeyValueStore::setString(const std::string& key, const std::string& value) { put(key, value); }

void KeyValueStore::deleteKey(const std::string& key) {
    const auto found = index_.find(key);
    if (found == index_.end()) return;
    // touched_ holds pointers to entries, so this one must leave it before values_ frees the
    // entry, or fillFrameChanges() would read freed memory.
    const Values::iterator it = found->second;
    // Linear, but deletes are rare and a frame touches few keys.
    std::erase(touched_, &*it);
    deleted_.push_back(key);
    index_.erase(found);
    values_.erase(it);
}

template <typename T>
void KeyValueStore::put(const std::string& key, const T& value) {
    Values::iterator it;
    if (const auto found = index_.find(key); found != index_.end()) {
        it = found->second;
        // Setting an equal value leaves no note, so repeating it each frame adds nothing to a
        // batch.
        if (holds(it->second, value)) return;
        it->second = value;
    } else {
        it = values_.emplace(key, value).first;
        index_.emplace(it->first, it);
    }
    touch(*it);
}

// Skips the common case of one key set several times in a row; endFrame
// removes the other repeats.
void KeyValueStore::touch(const Entry& entry) {
    if (touched_.empty() || touched_.back() != &entry) touched_.push_back(&entry);
}

// One entry per key: the sets, then deletions of keys that are still gone.
// Assigning into the used entries of `batch` reuses their strings' memory.
void KeyValueStore::fillFrameChanges(StoreBatch& batch) {
    // Sorting by address only brings repeats together: sets of a, b, a leave two entries.
    std::sort(touched_.begin(), touched_.end());
    touched_.erase(std::unique(touched_.begin(), touched_.end()), touched_.end());
    std::sort(deleted_.begin(), deleted_.end());
    deleted_.erase(std::unique(deleted_.begin(), deleted_.end()), deleted_.end());
    // A key deleted and set again in one frame is in both lists. Its deletion is dropped, since it
    // would follow the set in the batch and undo it.
    std::erase_if(deleted_, [&](const std::string& key) { return index_.count(key) != 0; });

    batch.resize(touched_.size() + deleted_.size());
    auto out = batch.begin();
    for (const Entry* entry : touched_) {
        out->key = entry->first;
        out->value = entry->second;
        ++out;
    }
    for (std::string& key : deleted_) {
        out->key = std::move(key);
        // An empty value marks the key as deleted.
        out->value.reset();
        ++out;
    }
    touched_.clear();
    deleted_.clear();
}

void KeyValueStore::endFrame() {
    if (!writer_) {
        touched_.clear();
        deleted_.clear();
        return;
    }
    if (touched_.empty() && deleted_.empty()) return;
    StoreBatch batch = std::move(nextBatch_);
    fillFrameChanges(batch);
    // The batch that submit() returns becomes the next frame's buffer.
    nextBatch_ = writer_->submit(std::move(batch));
}

void KeyValueStore::flush() {
    if (writer_) writer_->flush();
}

uint64_t KeyValueStore::rowsWritten() const { return writer_ ? writer_->rowsWritten() : 0; }

std::unique_ptr<KeyValueStore> KeyValueStore::memoryCopy() const {
    // The empty path gives the copy no writer, so later changes to it stay in its own memory.
    auto copy = std::make_unique<KeyValueStore>("");
    for (const auto& [key, value] : values_) {
        if (auto* i = std::get_if<int32_t>(&value)) copy->setInt(key, *i);
        else if (auto* f = std::get_if<float>(&value)) copy->setFloat(key, *f);
        else copy->setString(key, std::get<std::string>(value));
    }
    return copy;
}

}  // namespace engine

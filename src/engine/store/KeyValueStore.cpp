#include "engine/store/KeyValueStore.h"

#include <cmath>

#include "engine/Log.h"
#include "engine/store/StoreDatabase.h"
#include "engine/store/StoreWriter.h"

namespace engine {

namespace {

template <typename T>
const T* findAs(const std::map<std::string, StoreValue>& values, const std::string& key) {
    const auto it = values.find(key);
    return it == values.end() ? nullptr : std::get_if<T>(&it->second);
}

}  // namespace

KeyValueStore::KeyValueStore(std::filesystem::path file, WriterMode mode) : file_(std::move(file)) {
    if (file_.empty()) return;
    if (std::unique_ptr<StoreDatabase> db = StoreDatabase::open(file_, values_))
        writer_ = std::make_unique<StoreWriter>(std::move(db), mode);
}

KeyValueStore::~KeyValueStore() {
    endFrame();
    flush();
}

int32_t KeyValueStore::getInt(const std::string& key, int32_t fallback) const {
    const int32_t* value = findAs<int32_t>(values_, key);
    return value ? *value : fallback;
}

float KeyValueStore::getFloat(const std::string& key, float fallback) const {
    const float* value = findAs<float>(values_, key);
    return value ? *value : fallback;
}

std::string KeyValueStore::getString(const std::string& key, const std::string& fallback) const {
    const std::string* value = findAs<std::string>(values_, key);
    return value ? *value : fallback;
}

bool KeyValueStore::hasKey(const std::string& key) const { return values_.count(key) != 0; }

void KeyValueStore::setInt(const std::string& key, int32_t value) { put(key, value); }

void KeyValueStore::setFloat(const std::string& key, float value) {
    // SQLite turns a NaN into NULL, which would read back as a damaged row.
    if (std::isnan(value)) {
        log("store: not storing NaN for key '" + key + "'; it keeps its previous value");
        return;
    }
    put(key, value);
}

void KeyValueStore::setString(const std::string& key, const std::string& value) { put(key, value); }

void KeyValueStore::deleteKey(const std::string& key) {
    const auto it = values_.find(key);
    if (it == values_.end()) return;
    rememberFrameStart(key, &it->second);
    values_.erase(it);
}

void KeyValueStore::put(const std::string& key, StoreValue value) {
    const auto it = values_.find(key);
    if (it == values_.end()) {
        rememberFrameStart(key, nullptr);
        values_.emplace(key, std::move(value));
        return;
    }
    if (sameStoreValue(it->second, value)) return;
    rememberFrameStart(key, &it->second);
    it->second = std::move(value);
}

// Only the first change of a key in a frame records what it was before.
void KeyValueStore::rememberFrameStart(const std::string& key, const StoreValue* current) {
    const auto it = dirty_.lower_bound(key);
    if (it != dirty_.end() && it->first == key) return;
    dirty_.emplace_hint(it, key, current ? std::optional<StoreValue>(*current) : std::nullopt);
}

StoreBatch KeyValueStore::takeFrameChanges() {
    StoreBatch batch;
    batch.reserve(dirty_.size());
    while (!dirty_.empty()) {
        auto touched = dirty_.extract(dirty_.begin());
        const auto now = values_.find(touched.key());
        std::optional<StoreValue> current;
        if (now != values_.end()) current = now->second;
        if (sameStoreValue(touched.mapped(), current)) continue;
        batch.push_back({std::move(touched.key()), std::move(current)});
    }
    return batch;
}

void KeyValueStore::endFrame() {
    if (dirty_.empty()) return;
    StoreBatch batch = takeFrameChanges();
    if (writer_ && !batch.empty()) writer_->submit(std::move(batch));
}

void KeyValueStore::flush() {
    if (writer_) writer_->flush();
}

uint64_t KeyValueStore::rowsWritten() const { return writer_ ? writer_->rowsWritten() : 0; }

}  // namespace engine

#pragma once
// A map that keeps at most `capacity` entries and, where `maxBytes` is not
// 0, at most that many bytes (each entry counting what it was inserted
// with), dropping the least recently used entries first; the newest entry
// always stays. Holds the textures of the SDL front end, whose memory would
// otherwise grow with every size and text ever drawn: at a 4K window a
// single raster can weigh as much as a hundred small ones.
#include <cstddef>
#include <iterator>
#include <list>
#include <map>
#include <utility>

namespace engine {

template <class Key, class Value>
class LruCache {
public:
    explicit LruCache(std::size_t capacity, std::size_t maxBytes = 0)
        : capacity_(capacity ? capacity : 1), maxBytes_(maxBytes) {}

    // The entry for `key`, now the most recently used; nullptr if absent.
    Value* find(const Key& key) {
        auto it = index_.find(key);
        if (it == index_.end()) return nullptr;
        order_.splice(order_.begin(), order_, it->second);
        return &it->second->value;
    }

    Value& insert(const Key& key, Value value, std::size_t bytes = 0) {
        if (auto it = index_.find(key); it != index_.end()) dropEntry(it->second);
        order_.push_front({key, std::move(value), bytes});
        index_.emplace(key, order_.begin());
        bytes_ += bytes;
        while (order_.size() > 1 && (order_.size() > capacity_ || (maxBytes_ && bytes_ > maxBytes_)))
            dropEntry(std::prev(order_.end()));
        return order_.front().value;
    }

    void clear() {
        index_.clear();
        order_.clear();
        bytes_ = 0;
    }
    std::size_t size() const { return order_.size(); }
    std::size_t bytes() const { return bytes_; }
    std::size_t capacity() const { return capacity_; }

private:
    struct Entry {
        Key key;
        Value value;
        std::size_t bytes;
    };
    using Order = std::list<Entry>;

    void dropEntry(typename Order::iterator it) {
        bytes_ -= it->bytes;
        index_.erase(it->key);
        order_.erase(it);
    }

    std::size_t capacity_;
    std::size_t maxBytes_;
    std::size_t bytes_ = 0;
    Order order_;  // most recently used first
    std::map<Key, typename Order::iterator> index_;
};

}  // namespace engine

/*
 * Keeps painted, file and byte pictures in one table by id. Every registration goes through put(),
 * which gives the entry a fresh version; that same counter serves as the table's generation.
 */
#include "engine/Pictures.h"

namespace engine {

void Pictures::addPainted(const std::string& id, Vec2 units, PaintFn paint) {
    put(id, Entry{Entry::Kind::Painted, units, std::move(paint), {}, {}, {}, 0});
}

void Pictures::addFile(const std::string& id, std::filesystem::path file) {
    put(id, Entry{Entry::Kind::File, {}, {}, std::move(file), {}, {}, 0});
}

std::string Pictures::addBytes(std::string bytes, PictureSize size) {
    // The counter is never wound back, so a removed picture's id is not handed out again.
    std::string id = "download:" + std::to_string(nextBytesId_++);
    put(id, Entry{Entry::Kind::Bytes, {static_cast<float>(size.width), static_cast<float>(size.height)}, {}, {},
                  std::move(bytes), size, 0});
    return id;
}

void Pictures::put(const std::string& id, Entry e) {
    e.version = nextVersion_++;
    entries_[id] = std::move(e);
}

void Pictures::remove(const std::string& id) {
    // Removing an unknown id leaves the generation unchanged.
    if (entries_.erase(id)) ++nextVersion_;
}

const Pictures::Entry* Pictures::find(const std::string& id) const {
    auto it = entries_.find(id);
    return it == entries_.end() ? nullptr : &it->second;
}

}  // namespace engine

#include "engine/Pictures.h"

namespace engine {

void Pictures::addPainted(const std::string& id, Vec2 units, PaintFn paint) {
    Entry e{Entry::Kind::Painted, units, std::move(paint), {}, {}, {}, 0};
    entries_[id] = std::move(e);
}

void Pictures::addFile(const std::string& id, std::filesystem::path file) {
    Entry e{Entry::Kind::File, {}, {}, std::move(file), {}, {}, 0};
    entries_[id] = std::move(e);
}

std::string Pictures::addBytes(std::string bytes, PictureSize size) {
    std::string id = "download:" + std::to_string(nextBytesId_++);
    Entry e{Entry::Kind::Bytes, {static_cast<float>(size.width), static_cast<float>(size.height)}, {}, {},
            std::move(bytes), size, 0};
    entries_[id] = std::move(e);
    return id;
}

void Pictures::remove(const std::string& id) { entries_.erase(id); }

const Pictures::Entry* Pictures::find(const std::string& id) const {
    auto it = entries_.find(id);
    return it == entries_.end() ? nullptr : &it->second;
}

}  // namespace engine

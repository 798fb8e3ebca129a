#pragma once
// The pictures a layout or a component can name: painted ones (registered by
// the game as drawing functions), files under the asset folder, and pictures
// made from downloaded image bytes.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "engine/Math.h"

namespace engine {

class Painter;

struct PictureSize {
    int width = 0, height = 0;
};

class Pictures {
public:
    using PaintFn = std::function<void(Painter&)>;

    struct Entry {
        enum class Kind { Painted, File, Bytes } kind;
        Vec2 units;  // painted: the drawing's own size in picture units
        PaintFn paint;
        std::filesystem::path file;
        std::string bytes;
        PictureSize pixels;  // file and bytes: decoded size
        // New at each registration: a picture registered again under the
        // same id is not mistaken for the one drawn before.
        uint64_t version = 0;
    };

    void addPainted(const std::string& id, Vec2 units, PaintFn paint);
    void addFile(const std::string& id, std::filesystem::path file);
    // Registers decoded-checked image bytes under a new id; the caller has
    // verified them with the platform's decoder.
    std::string addBytes(std::string bytes, PictureSize size);
    void remove(const std::string& id);

    bool has(const std::string& id) const { return entries_.count(id) > 0; }
    const Entry* find(const std::string& id) const;
    std::size_t size() const { return entries_.size(); }
    // Changes whenever a picture is added or removed.
    uint64_t generation() const { return nextVersion_; }

private:
    void put(const std::string& id, Entry e);

    std::map<std::string, Entry> entries_;
    uint64_t nextBytesId_ = 1;
    uint64_t nextVersion_ = 1;
};

}  // namespace engine

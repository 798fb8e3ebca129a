#pragma once
// The places and sizes a screen's objects take in each orientation. A
// landscape variant of a layout file gives, for every object of the portrait
// file, only what differs there (position, size, anchor, scale, font size);
// names, tags, pictures, handlers and children stay the portrait file's.
// Switching applies just those properties, so whatever the game changes at
// run time on the others (a popup's opening scale, a side menu's slide, a
// card's place in its pile) is left as it is.
#include <optional>
#include <vector>

#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/Orientation.h"

namespace engine {

struct Placement {
    std::optional<Vec2> position;
    std::optional<Vec2> anchor;
    std::optional<Vec2> size;
    std::optional<Vec2> scale;
    std::optional<float> fontSize;

    bool empty() const { return !position && !anchor && !size && !scale && !fontSize; }
    // The node's current values of the properties this placement sets.
    Placement readFrom(const Node& node) const;
    void applyTo(Node& node) const;
};

class LayoutVariants {
public:
    // `landscape` as the variant gives it; the portrait values are read from
    // the node as the portrait file built it.
    void add(Node& node, const Placement& landscape);
    void apply(Orientation o) const;
    void clear() { entries_.clear(); }
    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        Node::Handle node;
        Placement portrait, landscape;
    };
    std::vector<Entry> entries_;
};

}  // namespace engine

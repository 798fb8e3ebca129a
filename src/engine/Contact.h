#pragma once
// Rectangular contact areas with an on/off switch. Areas that report contacts
// (like a dragged card) get enter and stay events with every other switched-on
// area they overlap. Within one frame the events of one area are reported in
// ascending order of overlap (ties in tree order), so the area it covers most
// comes last.
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Node.h"

namespace engine {

class ContactArea;

class ContactListener {
public:
    virtual ~ContactListener() = default;
    virtual void onContactEnter(ContactArea& other) = 0;
    virtual void onContactStay(ContactArea& other) = 0;
};

class ContactArea final : public CopyableComponent<ContactArea> {
public:
    bool enabled = true;
    bool reportsContacts = false;  // whether this area's owner listens
    Vec2 inset{0, 0};              // shrinks the node's rect on each side
    Rect rect() const;
};

class ContactSystem {
public:
    // Finds overlaps below `root` and delivers the events.
    void detect(Node& root);
    void clear() { previous_.clear(); }

private:
    // Pairs touching in the last frame, as (reporting area, other area).
    struct PairHash {
        std::size_t operator()(const std::pair<const void*, const void*>& p) const {
            auto a = reinterpret_cast<std::uintptr_t>(p.first), b = reinterpret_cast<std::uintptr_t>(p.second);
            return std::hash<std::uintptr_t>{}(a * 31 + b);
        }
    };
    using PairSet = std::unordered_set<std::pair<const void*, const void*>, PairHash>;
    PairSet previous_, current_;
    std::vector<ContactArea*> areas_;  // scratch, reused every frame
    std::vector<Rect> rects_;
};

}  // namespace engine

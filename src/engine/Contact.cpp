/*
 * Compares the rectangles of all enabled areas once per detect() call and tells listeners which
 * ones their area overlaps. The pairs found are kept until the next call, which is how a first
 * touch is told from a lasting one.
 */
#include "engine/Contact.h"

#include <algorithm>

namespace engine {

Rect ContactArea::rect() const {
    Rect r = node()->worldRect();
    Vec2 s = node()->worldScale();
    // The inset scales with the node: width 100, inset 10 and scale 2 leave 60. An inset too large
    // gives size 0, not a negative one.
    r.size = {std::max(0.0f, r.size.x - 2 * inset.x * s.x), std::max(0.0f, r.size.y - 2 * inset.y * s.y)};
    return r;
}

namespace {
void collect(Node& n, std::vector<ContactArea*>& out) {
    if (!n.activeSelf() || n.destroyPending()) return;
    if (auto* a = n.get<ContactArea>(); a && a->enabled) out.push_back(a);
    for (auto& c : n.children()) collect(*c, out);
}
}  // namespace

void ContactSystem::detect(Node& root) {
    areas_.clear();
    collect(root, areas_);  // tree order
    current_.clear();
    struct Hit {
        ContactArea* other;
        float overlap;
        std::size_t order;
    };
    std::vector<Hit> hits;
    // Measured once, parallel to areas_, so a listener that moves nodes does not change this
    // pass's overlaps.
    rects_.clear();
    for (ContactArea* a : areas_) rects_.push_back(a->rect());
    for (std::size_t ai = 0; ai < areas_.size(); ++ai) {
        ContactArea* a = areas_[ai];
        if (!a->reportsContacts) continue;
        auto* listener = a->node()->get<ContactListener>();
        if (!listener) continue;
        const Rect& ra = rects_[ai];
        hits.clear();
        for (std::size_t i = 0; i < areas_.size(); ++i) {
            ContactArea* b = areas_[i];
            if (b == a) continue;
            float overlap = ra.overlapArea(rects_[i]);
            if (overlap > 0) hits.push_back({b, overlap, i});
        }
        std::stable_sort(hits.begin(), hits.end(), [](const Hit& x, const Hit& y) {
            return x.overlap != y.overlap ? x.overlap < y.overlap : x.order < y.order;
        });
        for (auto& h : hits) {
            std::pair<const void*, const void*> p{a, h.other};
            bool wasTouching = previous_.count(p) > 0;
            current_.insert(p);
            if (wasTouching)
                listener->onContactStay(*h.other);
            else
                listener->onContactEnter(*h.other);
        }
    }
    // Pairs not found this time drop out, so touching again counts as an enter.
    std::swap(previous_, current_);
}

}  // namespace engine

/*
 * Keeps two sets of values for each registered node, the landscape ones it is given and the node's
 * own at that moment, and writes one set back on each switch. Registration must therefore come
 * before anything changes those properties.
 */
#include "engine/LayoutVariants.h"

#include "engine/Ui.h"

namespace engine {

// Acts as a mask: only properties set here are read, so the portrait copy never touches others.
Placement Placement::readFrom(const Node& node) const {
    Placement p;
    if (position) p.position = node.position();
    if (anchor) p.anchor = node.anchor();
    if (size) p.size = node.size();
    if (scale) p.scale = node.scale();
    if (fontSize)
        if (auto* t = node.get<Text>()) p.fontSize = t->fontSize;
    return p;
}

void Placement::applyTo(Node& node) const {
    if (anchor) node.setAnchor(*anchor);
    if (position) node.setPosition(*position);
    if (size) node.setSize(*size);
    if (scale) node.setScale(*scale);
    if (fontSize)
        if (auto* t = node.get<Text>()) t->fontSize = *fontSize;
}

void LayoutVariants::add(Node& node, const Placement& landscape) {
    if (landscape.empty()) return;
    entries_.push_back({node.handle(), landscape.readFrom(node), landscape});
}

void LayoutVariants::apply(Orientation o) const {
    // Entries hold weak handles, so a node that no longer exists is skipped.
    for (const Entry& e : entries_)
        if (auto n = e.node.lock()) (o == Orientation::Landscape ? e.landscape : e.portrait).applyTo(*n);
}

}  // namespace engine

#include "table/DropHighlights.h"

#include <algorithm>

#include "table/Card.h"
#include "table/GameManager.h"
#include "table/KeyboardPlay.h"
#include "table/OverlayFrame.h"
#include "table/PlacementRules.h"

namespace table {

namespace {

// The glow must show around the lifted card that covers its pile.
const FrameStyle kOffered{withAlpha(kHighlightGold, 0.12f), withAlpha(kHighlightGold, 1.0f), 5, 6, 13};

}  // namespace

// Halo below, outlines, then the glow on top; one outline per pile at most.
void DropHighlights::start() {
    halo_ = addOverlayFrame(*node(), "img_dropHalo");
    for (std::size_t i = 0; i < kMaxPiles; ++i) frames_.push_back(addOverlayFrame(*node(), "img_dropTarget" + std::to_string(i)));
    glow_ = addOverlayFrame(*node(), "img_dropGlow");
}

void DropHighlights::hideAll() {
    for (engine::Node* f : frames_) f->setActive(false);
    if (halo_) halo_->setActive(false);
    if (glow_) glow_->setActive(false);
    offered_.clear();
    glowing_ = nullptr;
}

void DropHighlights::update() {
    hideAll();
    GameManager* gm = GameManager::instance;
    Card* held = gm ? gm->cardToMove : nullptr;
    // A card taken up by a key stays on its pile; the pile the focus is on
    // stands for what a dragged card touches.
    const KeyboardPlay* keys = gm && !held ? gm->node()->get<KeyboardPlay>() : nullptr;
    if (keys) held = keys->held();
    // Otherwise only a card being dragged: it hangs under the table's surface.
    if (!held || !held->actualParent || (!keys && held->node()->parent() != gm->canvas)) return;
    engine::Node* source = held->actualParent;

    for (const Acceptance& a : pilesAccepting(*gm, *held, source))
        if (std::find(offered_.begin(), offered_.end(), a.landing) == offered_.end()) offered_.push_back(a.landing);
    for (std::size_t i = 0; i < offered_.size() && i < frames_.size(); ++i)
        showOverlayFrame(*frames_[i], restingRect(*offered_[i]), kOffered);

    engine::Node* focused = keys ? keys->focusedPile() : nullptr;
    auto touched = keys ? (focused ? dropArea(*focused)->handle().lock() : nullptr) : held->colliders.lock();
    Placement now = placementFor(*gm, *held, source, touched.get());
    if (now.destination == source) return;
    glowing_ = landingPile(*gm, *held, now.destination);
    engine::Rect r = restingRect(*glowing_);
    showOverlayFrame(*halo_, r, kLandingHalo);
    showOverlayFrame(*glow_, r, kLandingGlow);
}

}  // namespace table

#pragma once
// While a person holds a card, every pile on which the placement rules would
// take it is outlined, and the one the card would land on if released now
// glows. Only what is allowed is shown, never what a fault check demands.
#include <vector>

#include "engine/Component.h"
#include "engine/Node.h"

namespace table {

class DropHighlights : public engine::Component {
public:
    void start() override;
    void update() override;
    static constexpr std::size_t kMaxPiles = 22;

    // The piles outlined this frame, and the one that glows (or nullptr).
    const std::vector<engine::Node*>& offered() const { return offered_; }
    engine::Node* glowing() const { return glowing_; }

private:
    void hideAll();

    std::vector<engine::Node*> frames_;
    engine::Node* halo_ = nullptr;
    engine::Node* glow_ = nullptr;
    std::vector<engine::Node*> offered_;
    engine::Node* glowing_ = nullptr;
};

}  // namespace table

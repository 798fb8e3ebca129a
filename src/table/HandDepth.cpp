#include "table/HandDepth.h"

#include "table/GameManager.h"
#include "table/Piles.h"

namespace table {

void HandDepth::update() {
    GameManager* gm = GameManager::instance;
    engine::Node* pile = gm ? gm->pileNamed(pileName_) : nullptr;
    int cards = pile ? cardCount(*pile) : 0;
    std::size_t layers = node()->childCount();
    for (std::size_t i = 0; i < layers; ++i) {
        // Child 0 lies deepest: it shows only for the thickest stacks.
        int needed = static_cast<int>(layers - i) * kCardsPerLayer - kCardsPerLayer + 1;
        node()->child(i)->setActive(cards > needed);
    }
}

}  // namespace table

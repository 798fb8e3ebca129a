#pragma once
// Layout of a labelled pile (hand, waste, reserve), every frame: its own
// contact area is on only while it holds no card; its cards lie on its
// origin, only the top one can be touched, and no card of the player who is
// not on turn can be picked up.
#include "engine/Component.h"

namespace table {

class ArrangeCardsWaste : public engine::Component {
public:
    void update() override;
};

}  // namespace table

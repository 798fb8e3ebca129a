#pragma once
// Layout of a foundation, every frame: its own contact area is on only while
// it is empty; its cards lie on its origin and can never be picked up again.
#include "engine/Component.h"

namespace table {

class ArrangeCardsMiddle : public engine::Component {
public:
    void update() override;
};

}  // namespace table

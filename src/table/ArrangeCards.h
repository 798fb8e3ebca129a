#pragma once
// Layout of an extra slot: every frame its own contact area is on only while
// it is empty; every 0.1 s a pass fans its cards outwards (a "SlotRight"
// slot to the right from 40 units left of its origin, a "SlotLeft" slot to
// the left from 50 units right of it, 20 units a card) and lets only the top
// card be touched and, for the player on turn, picked up.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Routine.h"

namespace table {

class ArrangeCards : public engine::Component {
public:
    void start() override;
    void update() override;

    // Where child i of a slot with this tag lies (z as the fan's depth).
    static engine::Vec2 fanPosition(const std::string& tag, int i, float* z = nullptr);
    void arrangeOnce();

private:
    engine::Routine layoutLoop();
};

}  // namespace table

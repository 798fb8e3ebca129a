#pragma once
// Layout of an extra slot: every frame its own contact area is on only while
// it is empty. While its cards are not yet where a pass leaves them, a pass
// every 0.1 s fans them outwards (a "SlotRight" slot to the right from 40
// units left of its origin, a "SlotLeft" slot to the left from 50 units right
// of it, 20 units a card) and lets only the top card be touched and, for the
// player on turn, picked up. A fan that would run past the edge of the canvas
// starts further in and steps closer, so that every card of the longest pile
// the rules allow stays on screen.
#include <string>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/Routine.h"

namespace table {

class ArrangeCards : public engine::Component {
public:
    static constexpr float kFanStep = 20;
    // A card's width keeps this much of the canvas edge free.
    static constexpr float kEdgeMargin = 4;
    // Below this the indices would disappear under the next card.
    static constexpr float kMinFanStep = 8;
    // How much further in a crowded fan may start: the gap the board layout
    // leaves between an extra slot's first card and the foundations.
    static constexpr float kMaxInwardShift = 24;

    void start() override;
    void update() override;

    // Where child i of a slot with this tag lies (z as the fan's depth), at
    // the full step (kFanStep).
    static engine::Vec2 fanPosition(const std::string& tag, int i, float* z = nullptr);
    // Where child i lies in `slot` holding `count` cards of `cardWidth`.
    static engine::Vec2 fanPosition(const engine::Node& slot, int i, int count, float cardWidth, float* z = nullptr);
    // Where a fan of `count` cards in `slot` starts and how far apart its
    // cards lie (negative: to the left), in the slot's units.
    struct Fan {
        float start, step;
    };
    static Fan fanFor(const engine::Node& slot, int count, float cardWidth);
    void arrangeOnce();

private:
    enum class Pass { Check, Apply };
    // With Check, only tells whether a pass would change anything.
    bool arrange(Pass pass);
    static bool needsSlide(engine::Engine& eng, const engine::Node& card, engine::Vec2 to);
    static void slideTo(engine::Engine& eng, engine::Node& card, engine::Vec2 to);
    void startPasses();
    engine::Routine layoutLoop();

    engine::RoutineId passes_{};
};

}  // namespace table

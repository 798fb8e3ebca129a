#pragma once
// After each card the computer moves, the card keeps a fading ring where it
// landed and the place it left is briefly marked, so that a player who looked
// away sees what happened. The person's own moves get no marks.
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Node.h"

namespace table {

class Card;

class MoveMarks : public engine::Component {
public:
    static constexpr double kRingSeconds = 0.6;    // after the card has landed
    static constexpr double kSourceSeconds = 0.6;

    void start() override;
    void update() override;
    void layoutChanged() override;

    // `card` leaves the place `from` (world units) for its actualParent.
    void markComputerMove(Card& card, const engine::Rect& from);
    // Frames shown this frame: rings on landed cards and marks of sources.
    int ringsShown() const;
    int sourceMarksShown() const;

private:
    struct Mark {
        engine::Node* frame;
        engine::Node::Handle card;  // the card a ring follows
        engine::Rect from;
        double start;
        bool ring;  // a ring on the landed card, else the mark of its source
    };
    engine::Node* freeFrame();
    bool showRing(Mark& m, double now);
    bool showSource(Mark& m, double now);

    std::vector<Mark> marks_;
    std::vector<engine::Node*> frames_;
};

}  // namespace table

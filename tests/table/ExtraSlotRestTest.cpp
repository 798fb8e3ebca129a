// The extra slots lay their cards out only while something is out of place:
// a table at rest leaves the loop free to sleep longer than a layout pass,
// and whatever puts a card out of place brings the passes back.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "TableFixture.h"
#include "table/ArrangeCards.h"
#include "table/Timing.h"

namespace {

using table::Suit;

// The longest the loop could sleep at any frame of the next second.
double longestRestOverASecond(engine::Engine& eng) {
    double longest = 0;
    for (int i = 0; i < 60; ++i) {
        eng.frame();
        longest = std::max(longest, eng.restSeconds());
    }
    return longest;
}

TEST_F(SoloTableFixture, ExtraSlotsAtRestKeepNoTimerAndAMisplacedCardIsFannedAgain) {
    clearBoard();
    table::Card* under = lay("extraRightA", 1, Suit::Spades, 12);
    table::Card* top = lay("extraRightA", 1, Suit::Hearts, 11);
    gm().playerNo = 1;
    frames(30);
    EXPECT_GT(longestRestOverASecond(*eng), 2 * timing::kExtraSlotLayoutPass) << "the table at rest";

    engine::Node& slot = pile("extraRightA");
    struct Case {
        const char* what;
        std::function<void()> disturb;
        bool topTouchable;
    };
    const Case cases[] = {
        {"a card pushed out of its place", [&] { under->node()->setLocalPosition({300, 0}); }, true},
        {"the computer's turn in a solo game", [&] { gm().playerNo = 2; }, false},
        {"the person's turn again", [&] { gm().playerNo = 1; }, true},
        {"the top card's touch switched off", [&] { top->setInteractable(false); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.disturb();
        frames(12);  // a pass and its slide
        for (std::size_t i = 0; i < slot.childCount(); ++i) {
            float z = 0;
            const engine::Vec2 want = table::ArrangeCards::fanPosition(slot, int(i), int(slot.childCount()),
                                                                       slot.child(i)->worldRect().size.x, &z);
            EXPECT_NEAR(slot.child(i)->localPosition().x, want.x, 0.05f) << "card " << i;
            EXPECT_EQ(slot.child(i)->z(), z) << "card " << i;
        }
        EXPECT_EQ(top->interactable(), c.topTouchable);
        EXPECT_FALSE(under->interactable());
        EXPECT_GT(longestRestOverASecond(*eng), 2 * timing::kExtraSlotLayoutPass) << "at rest again";
    }
}

}  // namespace

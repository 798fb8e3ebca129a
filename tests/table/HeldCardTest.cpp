#include "TableFixture.h"
#include "table/Timing.h"

using namespace table;

// A card held by a person, through the real pointer path: it keeps the point
// at which it was taken under the pointer, is drawn lifted, and a finger
// (not the mouse) holds it a little below its index.
class HeldCardTest : public TableFixture {
protected:
    HeldCardTest() {
        clearBoard();
        gm().playerNo = 1;
        lay("hand1", 1, Suit::Clubs, 3, false);
        lay("hand2", 2, Suit::Clubs, 3, false);  // nobody has won
        card = lay("reserve1", 1, Suit::Hearts, 9);
        jack = lay("extraLeftB", 2, Suit::Spades, 10);  // takes the ten of hearts
        gm()._blockCards();
        frames(12);
    }
    engine::Vec2 pointerAt(engine::Vec2 canvasPoint) { return eng->viewport().toWindow(canvasPoint); }
    Card* card = nullptr;
    Card* jack = nullptr;
};

TEST_F(HeldCardTest, ACardGrabbedAtItsCornerKeepsThatCornerUnderThePointerOnMouseAndFinger) {
    for (int finger : {0, 1}) {
        if (finger == 1) {  // the ten goes back for the second gesture
            card->node()->setParent(&pile("reserve1"), false);
            card->actualParent = &pile("reserve1");
            gm()._blockCards();
            frames(12);
        }
        SCOPED_TRACE(finger == 0 ? "mouse" : "finger");
        engine::Rect r = card->node()->worldRect();
        engine::Vec2 corner{r.left() + 6, r.top() - 6};  // on the index
        engine::Vec2 offset = card->node()->worldPosition() - corner;
        // The pointer ends where the card, not the pointer, covers the jack.
        float fullRise = finger == 0 ? 0.0f : GameManager::kFingerRise;
        engine::Vec2 target = jack->node()->worldPosition() - offset - engine::Vec2{0, fullRise};
        eng->input().pointerDown(finger, pointerAt(corner));
        frames(1);
        ASSERT_EQ(gm().cardToMove, card);
        EXPECT_GT(card->node()->scale().x, 1.0f) << "a held card is drawn larger";
        for (int i = 1; i <= 10; ++i) {
            engine::Vec2 p = corner + (target - corner) * (float(i) / 10);
            eng->input().pointerMove(finger, pointerAt(p));
            frames(1);  // the card follows in the same frame
            float rise = finger == 0 ? 0.0f
                                     : GameManager::kFingerRise *
                                           std::min(1.0f, float(i * (1.0 / 60) / timing::kCardRise));
            engine::Vec2 at = card->node()->worldPosition();
            EXPECT_NEAR(at.x, p.x + offset.x, 0.01) << "step " << i;
            EXPECT_NEAR(at.y, p.y + offset.y + rise, 0.6) << "step " << i;
        }
        eng->input().pointerUp(finger, pointerAt(target));
        frames(12);
        EXPECT_EQ(card->node()->parent(), &pile("extraLeftB")) << "the drop goes where the card is seen";
        EXPECT_FLOAT_EQ(card->node()->scale().x, 1.0f) << "put down, it settles back to its size";
    }
}

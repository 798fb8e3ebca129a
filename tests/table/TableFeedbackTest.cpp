// What the table shows around a person's gestures and the computer's moves:
// the outlines and the glow while a card is held, the refused drop's notice,
// the rings after the computer's moves and the fault panel's place.
#include <algorithm>

#include "TableFixture.h"
#include "engine/DrawList.h"
#include "table/DropHighlights.h"
#include "table/FaultPanelPlacement.h"
#include "table/FeedbackTexts.h"
#include "table/MoveMarks.h"
#include "table/OverlayFrame.h"
#include "table/PlacementRules.h"
#include "table/RefusalNotice.h"

using namespace table;

namespace {

bool encloses(const engine::Rect& outer, const engine::Rect& inner) {
    return outer.left() <= inner.left() && outer.right() >= inner.right() && outer.bottom() <= inner.bottom() &&
           outer.top() >= inner.top();
}

template <class T>
T& feedback(engine::Engine& eng) {
    return *eng.canvas().findInTree("tableFeedback")->get<T>();
}

}  // namespace

// Player 1 holds the 7 of hearts from the reserve: player 2's waste (6 of
// hearts) and the 8 of clubs on an extra slot take it; every other slot
// holds a king, which takes only a queen.
class HeldCardHighlights : public TableFixture {
protected:
    explicit HeldCardHighlights(bool solo = false) : TableFixture(solo) {
        clearBoard();
        gm().playerNo = 1;
        for (int i = 0; i < 8; ++i)
            if (i != 2) lay(gm().slotsExtra[std::size_t(i)]->name(), i < 4 ? 1 : 2, Suit(i % 4), 12);
        eightOfClubs = lay("extraLeftB", 2, Suit::Clubs, 7);
        lay("waste2", 2, Suit::Hearts, 5);
        lay("hand1", 1, Suit::Spades, 3, false);
        lay("hand2", 2, Suit::Spades, 3, false);
        seven = lay("reserve1", 1, Suit::Hearts, 6);
        gm()._blockCards();
        frames(12);
    }
    engine::Vec2 px(engine::Vec2 canvasPoint) { return eng->viewport().toWindow(canvasPoint); }
    void pressOn(Card* c) {
        eng->input().pointerDown(0, px(c->node()->worldPosition()));
        frames(1);
    }
    void moveTo(engine::Vec2 p) {
        eng->input().pointerMove(0, px(p));
        frames(2);  // the contact of the new place is reported, then read
    }
    std::vector<std::string> namesOf(const std::vector<engine::Node*>& piles) {
        std::vector<std::string> out;
        for (auto* p : piles) out.push_back(p->name());
        std::sort(out.begin(), out.end());
        return out;
    }
    int framesShown(const char* prefix) {
        int n = 0;
        for (auto& ch : eng->canvas().findInTree("tableFeedback")->children())
            if (ch->activeSelf() && ch->name().rfind(prefix, 0) == 0) ++n;
        return n;
    }
    Card* seven = nullptr;
    Card* eightOfClubs = nullptr;
};

TEST_F(HeldCardHighlights, OutlinesAreThePilesThatAcceptTheHeldCardAndTheOneUnderItGlows) {
    DropHighlights& hl = feedback<DropHighlights>(*eng);
    pressOn(seven);
    moveTo({0, -200});
    ASSERT_EQ(gm().cardToMove, seven);
    std::vector<engine::Node*> accepted;
    for (const Acceptance& a : pilesAccepting(gm(), *seven, &pile("reserve1"))) accepted.push_back(a.landing);
    EXPECT_EQ(namesOf(hl.offered()), namesOf(accepted));
    EXPECT_EQ(namesOf(hl.offered()), (std::vector<std::string>{"extraLeftB", "waste2"}));
    EXPECT_EQ(framesShown("img_dropTarget"), 2);
    for (std::size_t i = 0; i < hl.offered().size(); ++i) {
        engine::Node* f = eng->canvas().findInTree("img_dropTarget" + std::to_string(i));
        EXPECT_TRUE(encloses(f->worldRect(), restingRect(*hl.offered()[i]))) << hl.offered()[i]->name();
    }
    EXPECT_EQ(hl.glowing(), nullptr) << "over empty felt nothing would take it";

    moveTo(eightOfClubs->node()->worldPosition());
    EXPECT_EQ(hl.glowing(), &pile("extraLeftB"));
    EXPECT_EQ(framesShown("img_dropGlow"), 1);
    moveTo(topCard(pile("extraRightA"))->node()->worldPosition());  // a king: refuses
    EXPECT_EQ(hl.glowing(), nullptr);
    EXPECT_EQ(framesShown("img_dropGlow"), 0);

    moveTo(eightOfClubs->node()->worldPosition());
    eng->input().pointerUp(0, px(eightOfClubs->node()->worldPosition()));
    frames(12);
    EXPECT_EQ(seven->node()->parent(), &pile("extraLeftB")) << "it lands where it glowed";
    EXPECT_TRUE(hl.offered().empty());
    EXPECT_EQ(framesShown("img_dropTarget") + framesShown("img_dropGlow"), 0);
}

TEST_F(HeldCardHighlights, ACardThatMayGoNowhereShowsNoOutline) {
    clearBoard();
    for (int i = 0; i < 8; ++i) lay(gm().slotsExtra[std::size_t(i)]->name(), i < 4 ? 1 : 2, Suit(i % 4), 12);
    lay("hand2", 2, Suit::Spades, 3, false);
    lay("hand1", 1, Suit::Spades, 4, false);
    Card* two = lay("reserve1", 1, Suit::Hearts, 1);
    gm()._blockCards();
    frames(12);
    pressOn(two);
    moveTo({0, -100});
    ASSERT_EQ(gm().cardToMove, two);
    EXPECT_TRUE(feedback<DropHighlights>(*eng).offered().empty());
    EXPECT_EQ(framesShown("img_dropTarget"), 0);
}

class SoloHeldCard : public HeldCardHighlights {
protected:
    SoloHeldCard() : HeldCardHighlights(true) {}
};

// A refused drop still flies back and counts, the fault check finds nothing
// in it, the target shakes and a notice says why for a while.
TEST_F(SoloHeldCard, ARefusedDropCountsAMoveChecksNoFaultAndSaysWhyFor1Point5Seconds) {
    RefusalNotice& notice = feedback<RefusalNotice>(*eng);
    Card* king = topCard(pile("extraRightA"));
    engine::Node* picture = king->image();
    engine::Vec2 pictureAt = picture->position();
    int moves = store().getInt("FewestMovesTemp", 0);
    dragTo(seven, king->node());
    EXPECT_EQ(seven->node()->parent(), &pile("reserve1"));
    EXPECT_EQ(store().getInt("FewestMovesTemp", 0), moves + 1);
    EXPECT_FALSE(gm().panelShown(gm().panel_quandel));
    engine::Node* shown = notice.notice(1);
    ASSERT_TRUE(shown->activeSelf());
    EXPECT_EQ(shown->findChild("txt_refusal1")->get<engine::Text>()->text,
              refusalText(Refusal::SlotNeedsLowerOtherColour, false));
    frames(30);
    EXPECT_FALSE(notice.shaking());
    EXPECT_EQ(picture->position().x, pictureAt.x) << "the shaken card's picture is back in its place";
    frames(60);  // 1.5 s after the drop
    EXPECT_FALSE(shown->activeSelf());

    dragTo(seven, &pile("reserve1"));  // put back where it was taken
    EXPECT_FALSE(notice.notice(1)->activeSelf()) << "nothing refused it: no notice";
    EXPECT_FALSE(notice.shaking());
}

namespace {

// Everything the table draws after the refused drop's notice box and inside
// it hides part of the reason (the column owners' labels, the pile names):
// only the notice's own text may lie on it. In a duel the top player's
// notice reads from the far side, as the rest of that player's side does.
std::vector<std::string> noticeFaults(const engine::Node& canvas, const std::string& reason, bool turned) {
    engine::DrawList frame;
    frame.build(canvas);
    const auto& items = frame.items;
    auto text = std::find_if(items.begin(), items.end(), [&](const engine::DrawItem& i) {
        return i.kind == engine::DrawItem::Kind::Text && i.text == reason;
    });
    if (text == items.end()) return {"the notice is not drawn"};
    if (text->upsideDown != turned) return {turned ? "the notice does not face its player" : "the notice is upside down"};
    auto box = std::find_if(std::make_reverse_iterator(text), items.rend(), [&](const engine::DrawItem& i) {
        return i.kind == engine::DrawItem::Kind::Image && encloses(i.rect, text->rect);
    });
    if (box == items.rend()) return {"the notice has no box"};
    std::vector<std::string> over;
    for (auto it = box.base(); it != items.end(); ++it)
        if (it != text && it->color.a > 0 && it->rect.overlapArea(box->rect) > 0)
            over.push_back((it->kind == engine::DrawItem::Kind::Text ? "text \"" + it->text + "\""
                                                                      : "picture '" + it->picture + "'") +
                           " is drawn over the notice");
    return over;
}

}  // namespace

class RefusalNoticeOnTop : public TableFixture {};

TEST_F(RefusalNoticeOnTop, NothingOfTheTableIsDrawnOverItInEitherLayoutAndEachFacesItsPlayer) {
    const std::string reason = refusalText(Refusal::FoundationNeedsAce, false);
    for (engine::Resolution window : {engine::Resolution{720, 1280}, engine::Resolution{1280, 720}})
        for (int player : {1, 2}) {
            SCOPED_TRACE(std::to_string(window.width) + "x" + std::to_string(window.height) + ", player " +
                         std::to_string(player));
            eng->platform().setResolution(window, false);
            frames(2);
            ASSERT_EQ(eng->orientation(), window.width > window.height ? engine::Orientation::Landscape
                                                                       : engine::Orientation::Portrait);
            clearBoard();
            gm().playerNo = player;
            for (int p : {1, 2}) lay("hand" + std::to_string(p), p, Suit::Spades, 4, false);
            Card* two = lay("reserve" + std::to_string(player), player, Suit::Hearts, 1);
            frames(2);
            dropOn(two, dropArea(pile(player == 1 ? "slotLeftSD" : "slotLeftSA")));  // an empty foundation
            ASSERT_TRUE(feedback<RefusalNotice>(*eng).notice(player)->activeSelf());
            for (const std::string& fault : noticeFaults(eng->canvas(), reason, player == 2)) ADD_FAILURE() << fault;
        }
}

class RefusalReasons : public TableFixture {};

TEST_F(RefusalReasons, EachKindOfPileGivesItsReasonOrNone) {
    struct Case {
        const char* pile;
        Refusal why;
    } cases[] = {
        {"slotRightSA", Refusal::FoundationNeedsNextOfSuit},  // holds the ace of hearts: needs the 2
        {"slotLeftSB", Refusal::FoundationNeedsAce},          // empty
        {"extraLeftA", Refusal::SlotNeedsLowerOtherColour},   // 9 of spades on top
        {"reserve2", Refusal::OpponentNeedsNeighbour},        // 2 of hearts on top
        {"hand2", Refusal::None},                             // never a target: no simple reason
        {"waste1", Refusal::None},                            // the own waste takes only the hand card
    };
    clearBoard();
    gm().playerNo = 1;
    lay("slotRightSA", 1, Suit::Hearts, 0);
    lay("extraLeftA", 2, Suit::Spades, 8);
    lay("reserve2", 2, Suit::Hearts, 1);
    lay("hand2", 2, Suit::Hearts, 7, false);
    lay("waste1", 1, Suit::Clubs, 2);
    Card* seven = lay("reserve1", 1, Suit::Hearts, 6);
    seven->node()->setParent(gm().canvas, true);
    for (const Case& c : cases)
        EXPECT_EQ(refusalFor(gm(), *seven, &pile("reserve1"), dropArea(pile(c.pile))), c.why) << c.pile;
    EXPECT_EQ(refusalFor(gm(), *seven, &pile("reserve1"), nullptr), Refusal::None) << "touched nothing";
}

// The computer's moves leave a ring on the card where it landed and a mark
// where it came from; the person's moves leave none.
TEST_F(SoloHeldCard, RingsFollowEachComputerMoveAndNoneFollowThePersons) {
    MoveMarks& marks = feedback<MoveMarks>(*eng);
    dragTo(seven, eightOfClubs->node());  // the person's move
    ASSERT_EQ(seven->node()->parent(), &pile("extraLeftB"));
    EXPECT_EQ(marks.ringsShown() + marks.sourceMarksShown(), 0);

    Card* ace = lay("reserve2", 2, Suit::Clubs, 0);  // the computer plays it first
    gm()._skipTurn(false);  // the person passes: the hand card goes onto the waste, unmarked
    frames(2);
    EXPECT_EQ(marks.sourceMarksShown(), 1) << "the ace left the reserve";
    EXPECT_EQ(marks.ringsShown(), 0) << "the ring waits for the card to land";
    frames(10);
    ASSERT_EQ(ace->node()->parent(), &pile("slotLeftSB"));
    EXPECT_EQ(marks.ringsShown(), 1);
    bool ringAroundAce = false;
    for (auto& ch : eng->canvas().findInTree("tableFeedback")->children())
        if (ch->activeSelf() && ch->name().rfind("img_moveMark", 0) == 0)
            ringAroundAce = ringAroundAce || encloses(ch->worldRect(), ace->node()->worldRect());
    EXPECT_TRUE(ringAroundAce);
    frames(40);  // 0.6 s after the landing, before the computer's next step
    EXPECT_EQ(marks.ringsShown() + marks.sourceMarksShown(), 0);

    // Its turn ends with a pass: the card it turns onto its waste is marked too.
    int ringsAtThePass = 0;
    for (int i = 0; i < 600 && gm().playerNo == 2; ++i) frames(1);
    ASSERT_EQ(gm().playerNo, 1);
    for (int i = 0; i < 12; ++i, frames(1)) ringsAtThePass = std::max(ringsAtThePass, marks.ringsShown());
    EXPECT_EQ(ringsAtThePass, 1);
    ASSERT_TRUE(topCard(pile("waste2")));
}

TEST(FaultPanelPlacement, TheBoxTakesTheFirstPlaceThatCoversNeitherCard) {
    const engine::Vec2 box{620, 222};
    const engine::Rect nearTop{{0, 420}, {96, 134}}, nearBottom{{0, -490}, {96, 134}}, middle{{0, 0}, {96, 134}};
    struct {
        std::vector<engine::Rect> cards;
        float expected;
    } cases[] = {
        {{nearBottom, middle}, 430},   // both low: the top edge
        {{nearTop, middle}, -430},     // one under the top place: the bottom edge
        {{nearTop, nearBottom}, 0},    // both edges taken: the middle
        {{nearTop, nearBottom, middle}, -430},  // all taken: the least covered, bottom covers less of the top card
    };
    for (auto& c : cases) EXPECT_EQ(chooseBoxHeight({430, -430, 0}, box, 0, c.cards), c.expected);
}

// After a fault the banner leaves the card flying back and the card that
// should have been played in view, and says the turn is lost.
TEST_F(SoloHeldCard, TheFaultBannerLeavesBothCardsInViewAndSaysTheTurnPasses) {
    clearBoard();
    for (int i = 1; i < 8; ++i) lay(gm().slotsExtra[std::size_t(i)]->name(), i < 4 ? 1 : 2, Suit(i % 4), 12);
    lay("hand2", 2, Suit::Spades, 3, false);
    Card* ace = lay("reserve1", 1, Suit::Spades, 0);  // it must go up first
    Card* handCard = lay("hand1", 1, Suit::Hearts, 4, false);
    gm()._blockCards();
    frames(12);
    dragTo(handCard, &pile("extraLeftA"));
    ASSERT_TRUE(gm().panelShown(gm().panel_quandel));
    ASSERT_EQ(handCard->node()->parent(), &pile("hand1"));
    engine::Rect box = gm().panel_quandel->findChild("img_box")->worldRect();
    EXPECT_EQ(box.overlapArea(ace->node()->worldRect()), 0);
    EXPECT_EQ(box.overlapArea(handCard->node()->worldRect()), 0);
    for (const char* part : {"txt_title", "txt_reason", "txt_turnPasses", "btn_closeQuandel"})
        EXPECT_TRUE(encloses(box, gm().panel_quandel->findChild(part)->worldRect())) << part << " moved with the box";
    EXPECT_EQ(gm().panel_quandel->findChild("txt_turnPasses")->get<engine::Text>()->text,
              "The turn passes to the computer.");
}

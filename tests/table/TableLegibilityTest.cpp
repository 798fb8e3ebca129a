// What makes the table readable at a glance: every card of the longest piles
// on screen, a dropped card landing where the fan keeps it, the turn label
// changing with the turn, and the top player's side turned in a duel.
#include <gtest/gtest.h>

#include "TableFixture.h"
#include "table/ArrangeCards.h"
#include "table/TableLegend.h"
#include "table/TableNames.h"

namespace {

using table::Suit;

constexpr float kHalfWidth = 360, kHalfHeight = 640;
// The edge index of a card in a crowded fan is this wide.
constexpr float kReadableStrip = 12.5f;

bool isBlack(Suit s) { return s == Suit::Clubs || s == Suit::Spades; }

class TableLegibilityTest : public TableFixture {
protected:
    // Builds slot `pile` down from the king to `lowest` in alternating
    // colours, from `owner`'s spades and hearts or (`other`) clubs and diamonds.
    void buildDown(const std::string& pile, bool startBlack, int lowest, int owner, bool other = false) {
        for (int v = 12; v >= lowest; --v) {
            bool black = startBlack == ((12 - v) % 2 == 0);
            Suit suit = black ? (other ? Suit::Clubs : Suit::Spades) : (other ? Suit::Diamond : Suit::Hearts);
            lay(pile, owner, suit, v);
        }
    }

    static void expectInsideCanvas(const engine::Node& card, const std::string& where) {
        engine::Rect r = card.worldRect();
        EXPECT_GE(r.left(), -kHalfWidth) << where;
        EXPECT_LE(r.right(), kHalfWidth) << where;
        EXPECT_GE(r.bottom(), -kHalfHeight) << where;
        EXPECT_LE(r.top(), kHalfHeight) << where;
    }
};

// Each extra slot holds at most thirteen cards, king down to ace: all eight
// so filled use all 104 cards, and every card stays inside the canvas, clear
// of the foundations, with a strip wide enough for its edge index.
TEST_F(TableLegibilityTest, NoCardLeavesTheCanvasWithEveryExtraSlotFull) {
    clearBoard();
    // Four slots start black and four red, so each value's eight cards serve.
    for (int k = 0; k < 8; ++k) buildDown(table::kExtraSlotNames[k], k < 4, 0, 1 + k % 2, (k / 2) % 2 == 1);
    frames(30);  // a layout pass and its slide
    for (int k = 0; k < 8; ++k) {
        engine::Node& slot = pile(table::kExtraSlotNames[k]);
        ASSERT_EQ(slot.childCount(), 13u) << slot.name();
        for (std::size_t i = 0; i < slot.childCount(); ++i) {
            const engine::Node& card = *slot.child(i);
            expectInsideCanvas(card, slot.name() + " card " + std::to_string(i));
            for (engine::Node* f : gm().slotsAces) {
                engine::Rect a = card.worldRect(), b = f->worldRect();
                bool sameRow = a.bottom() < b.top() && b.bottom() < a.top();
                bool overlap = a.left() < b.right() && b.left() < a.right();
                EXPECT_FALSE(sameRow && overlap) << slot.name() << " card " << i << " covers " << f->name();
            }
            if (i > 0) {
                float step = std::fabs(card.worldPosition().x - slot.child(i - 1)->worldPosition().x);
                EXPECT_GE(step, kReadableStrip) << slot.name() << " card " << i;
            }
        }
    }
}

TEST_F(TableLegibilityTest, ShortFansKeepTheFullStep) {
    clearBoard();
    buildDown("extraRightA", true, 7, 1);  // six cards
    buildDown("extraLeftA", false, 7, 1);
    frames(30);
    for (const char* name : {"extraRightA", "extraLeftA"}) {
        engine::Node& slot = pile(name);
        for (std::size_t i = 0; i < slot.childCount(); ++i) {
            float z = 0;
            EXPECT_NEAR(slot.child(i)->localPosition().x,
                        table::ArrangeCards::fanPosition(slot.tag(), static_cast<int>(i), &z).x, 0.05f)
                << name << " card " << i;
        }
    }
}

// The dropped card flies to the place the fan will give it, and the next
// layout passes leave it there; also when its arrival tightens the fan.
TEST_F(TableLegibilityTest, ADroppedCardLandsInItsFinalFannedPlace) {
    for (int lowest : {8, 1}) {
        SCOPED_TRACE("fan down to rank " + std::to_string(lowest + 1));
        clearBoard();
        buildDown("extraRightB", true, lowest, 1);
        frames(30);
        engine::Node& slot = pile("extraRightB");
        table::Card* top = table::topCard(slot);
        bool black = !isBlack(top->cardSuit);
        table::Card* c = lay("hand1", 2, black ? Suit::Clubs : Suit::Hearts, lowest - 1);
        gm().playerNo = 1;
        dropOn(c, top->node());
        ASSERT_EQ(c->node()->parent(), &slot);
        engine::Vec2 landed = c->node()->worldPosition();
        frames(30);
        EXPECT_NEAR(c->node()->worldPosition().x, landed.x, 0.01f);
        EXPECT_NEAR(c->node()->worldPosition().y, landed.y, 0.01f);
        expectInsideCanvas(*c->node(), "dropped card");
    }
}

engine::Node* named(engine::Engine& eng, const char* name) { return eng.canvas().findInTree(name); }
std::string textOf(engine::Engine& eng, const char* name) { return named(eng, name)->get<engine::Text>()->text; }

TEST_F(TableLegibilityTest, DuelTurnLabelChangesWithTheTurnAndTheTopSideFacesItsPlayer) {
    EXPECT_EQ(textOf(*eng, "txt_turn1"), "Player 1");
    EXPECT_EQ(textOf(*eng, "txt_turn2"), "Player 2");
    ASSERT_EQ(gm().playerNo, 1);
    EXPECT_TRUE(named(*eng, "txt_turn1")->activeSelf());
    EXPECT_FALSE(named(*eng, "txt_turn2")->activeSelf());
    gm()._skipTurn(false);  // no frame in between: the label moves with the indicator
    EXPECT_FALSE(named(*eng, "txt_turn1")->activeSelf());
    EXPECT_TRUE(named(*eng, "txt_turn2")->activeSelf());
    for (const std::string& name : table::TableLegend::topPlayerObjects()) {
        engine::Node* n = eng->canvas().findInTree(name);
        ASSERT_NE(n, nullptr) << name;
        EXPECT_EQ(n->scale(), (engine::Vec2{-1, -1})) << name;
    }
    EXPECT_EQ(named(*eng, "txt_turn1")->scale(), (engine::Vec2{1, 1}));
    // Turned buttons are still pressed where they are drawn.
    engine::Node* pass2 = named(*eng, "passPlayer2");
    EXPECT_NEAR(pass2->worldPosition().x, -167, 0.01f);
    EXPECT_NEAR(pass2->worldRect().size.x, 124, 0.01f);
}

TEST_F(SoloTableFixture, SoloTurnLabelNamesYouAndTheComputerAndNothingIsTurned) {
    EXPECT_EQ(textOf(*eng, "txt_turn1"), "Your turn");
    EXPECT_EQ(textOf(*eng, "txt_turn2"), "Computer's turn");
    EXPECT_EQ(textOf(*eng, "txt_column2_top"), "Computer");
    for (const std::string& name : table::TableLegend::topPlayerObjects())
        EXPECT_EQ(eng->canvas().findInTree(name)->scale(), (engine::Vec2{1, 1})) << name;
    EXPECT_EQ(textOf(*eng, "txt_name_reserve1"), "Reserve");
    EXPECT_EQ(textOf(*eng, "txt_clock").substr(0, 5), "00:01");
}

TEST(TableLegendWords, EveryLabelHasItsEnglishAndFrenchWords) {
    struct Case {
        bool solo, french;
        const char *turn1, *turn2, *waste;
    };
    for (const Case& c : {Case{true, false, "Your turn", "Computer's turn", "Waste"},
                          Case{true, true, "Votre tour", "Tour de l'ordinateur", "Défausse"},
                          Case{false, false, "Player 1", "Player 2", "Waste"},
                          Case{false, true, "Joueur 1", "Joueur 2", "Défausse"}}) {
        auto w = table::TableLegend::wordsFor(c.solo, c.french);
        EXPECT_EQ(w.turn1, c.turn1);
        EXPECT_EQ(w.turn2, c.turn2);
        EXPECT_EQ(w.waste, c.waste);
        EXPECT_FALSE(w.column1.empty() || w.column2.empty() || w.hand.empty() || w.reserve.empty());
    }
    EXPECT_EQ(table::TableLegend::clockText(75, 1, false), "01:15 \u00b7 1 move");
    EXPECT_EQ(table::TableLegend::clockText(600, 12, true), "10:00 \u00b7 12 coups");
}

}  // namespace

#pragma once
// The fault check's table of cases: small boards, one move of player 1 on
// each, and the fault it must be called (or not). The fault check's own
// tests and the hint's run the same rows.
#include <optional>
#include <vector>

#include "TableFixture.h"
#include "table/FaultReasons.h"

namespace fault_cases {

using namespace table;

constexpr Suit D = Suit::Diamond, H = Suit::Hearts, C = Suit::Clubs, S = Suit::Spades;

struct Laid {
    const char* pile;
    int owner;
    Suit suit;
    int value;  // 0 ace .. 12 king
};

struct Face {
    int owner;
    Suit suit;
    int value;
};

// One move of player 1 over a small board. A foundation is represented by
// its top card only; that is all the rules look at.
struct FaultCase {
    const char* what;
    std::vector<Laid> board;
    Laid moved;          // laid last, on top of its pile
    const char* target;  // dropped on this pile's top card, or its own area when empty
    int fault;           // 0: no fault
    std::optional<Face> red = std::nullopt;
};

// `board` with the extra slots from extraLeftB on taken by clubs, queen down
// to seven: with extraLeftA and extraRightA they are all eight.
inline std::vector<Laid> withSixSlotsTaken(std::vector<Laid> board) {
    for (const Laid& l : {Laid{"extraLeftB", 2, C, 11}, Laid{"extraRightB", 2, C, 10}, Laid{"extraLeftC", 2, C, 9},
                          Laid{"extraRightC", 2, C, 8}, Laid{"extraLeftD", 2, C, 7}, Laid{"extraRightD", 2, C, 6}})
        board.push_back(l);
    return board;
}

inline const std::vector<FaultCase>& faultCases() {
    static const std::vector<FaultCase> cases = {
        // Step 0: exemptions before any obligation.
        {"a card dropped back on its pile is no fault, whatever is open",
         {{"reserve1", 1, D, 0}},
         {"hand1", 1, S, 8},
         "hand1",
         0},
        {"the hand card on the own waste is never a fault, even when it could go up",
         {{"reserve1", 1, H, 4}, {"slotRightSA", 1, H, 3}, {"slotRightSB", 1, C, 1}},
         {"hand1", 1, C, 2},
         "waste1",
         0},
        // Step 1: the reserve card first.
        {"the reserve card going up is never a fault, while an ace lies in an extra slot",
         {{"slotRightSA", 1, H, 3}, {"extraLeftB", 2, S, 0}},
         {"reserve1", 1, H, 4},
         "slotRightSA",
         0},
        {"the reserve ace going up is no fault",
         {},
         {"reserve1", 1, C, 0},
         "slotRightSB",
         0},
        {"an extra-slot card going up is no fault, even when the reserve card could go up too",
         {{"reserve1", 1, H, 4}, {"slotRightSA", 1, H, 3}, {"slotRightSB", 1, C, 1}},
         {"extraLeftA", 2, C, 2},
         "slotRightSB",
         0},
        {"reserve 5 of hearts on a hearts 4: a hand card onto a foundation is fault 1",
         {{"reserve1", 1, H, 4}, {"slotRightSA", 1, H, 3}, {"slotRightSB", 1, C, 1}},
         {"hand1", 1, C, 2},
         "slotRightSB",
         1,
         Face{1, H, 4}},
        {"reserve 5 of hearts on a hearts 4: a hand card onto an extra slot is fault 1",
         {{"reserve1", 1, H, 4}, {"slotLeftSA", 2, H, 3}, {"extraLeftA", 2, H, 9}},
         {"hand1", 1, S, 8},
         "extraLeftA",
         1,
         Face{1, H, 4}},
        {"reserve 5 of hearts on a hearts 4: the reserve card onto the opponent's pile is fault 1",
         {{"slotLeftSA", 2, H, 3}, {"waste2", 2, H, 5}},
         {"reserve1", 1, H, 4},
         "waste2",
         1,
         Face{1, H, 4}},
        {"a reserve ace makes a hand card onto an extra slot fault 1",
         {{"reserve1", 1, D, 0}, {"extraLeftA", 2, H, 9}},
         {"hand1", 1, S, 8},
         "extraLeftA",
         1,
         Face{1, D, 0}},
        {"a reserve ace makes a hand card onto a foundation fault 1",
         {{"reserve1", 1, D, 0}, {"slotRightSB", 1, C, 1}},
         {"hand1", 1, C, 2},
         "slotRightSB",
         1,
         Face{1, D, 0}},
        {"a reserve ace: an extra-slot card going up is still no fault",
         {{"reserve1", 1, D, 0}, {"slotRightSB", 1, C, 1}},
         {"extraLeftA", 2, C, 2},
         "slotRightSB",
         0},
        // Step 3: aces and foundation-ready cards in the extra slots.
        {"an ace in an extra slot makes a hand card onto the opponent's pile fault 2",
         {{"extraLeftB", 2, S, 0}, {"waste2", 2, D, 6}},
         {"hand1", 1, D, 7},
         "waste2",
         2,
         Face{2, S, 0}},
        {"an ace in an extra slot makes an extra-slot card onto another slot fault 2",
         {{"extraLeftB", 2, S, 0}, {"extraRightC", 2, H, 9}},
         {"extraLeftA", 2, S, 8},
         "extraRightC",
         2,
         Face{2, S, 0}},
        {"the ace in the extra slot going up is no fault",
         {{"extraLeftB", 2, S, 0}, {"extraRightB", 1, D, 0}},
         {"extraLeftA", 1, S, 0},
         "slotRightSC",
         0},
        {"a foundation-ready extra-slot card makes a hand card onto the opponent's pile fault 2",
         {{"extraLeftA", 2, C, 2}, {"slotRightSB", 1, C, 1}, {"waste2", 2, D, 6}},
         {"hand1", 1, D, 7},
         "waste2",
         2,
         Face{2, C, 2}},
        {"a later ace in the slots replaces a foundation-ready card as the one to highlight",
         {{"extraLeftA", 2, C, 2}, {"slotRightSB", 1, C, 1}, {"extraRightB", 2, H, 0}, {"waste2", 2, D, 6}},
         {"hand1", 1, D, 7},
         "waste2",
         2,
         Face{2, H, 0}},
        {"the slot that takes the moved card is not searched for a foundation-ready card",
         {{"extraLeftA", 2, H, 3}, {"slotLeftSA", 2, H, 2}},
         {"hand1", 1, S, 2},
         "extraLeftA",
         0},
        {"the other deck's copy of the moved card on a slot is not the moved card: the card under it is no "
         "obligation",
         {{"slotRightSB", 1, C, 1}, {"extraLeftB", 2, C, 2}, {"extraLeftB", 2, D, 1}, {"waste2", 2, D, 2}},
         {"hand1", 1, D, 1},
         "waste2",
         0},
        {"the other deck's copy of the moved card on a slot is an extra-slot card like any other",
         {{"slotRightSB", 1, C, 1}, {"extraLeftB", 2, C, 2}, {"waste2", 2, C, 3}},
         {"hand1", 1, C, 2},
         "waste2",
         2,
         Face{2, C, 2}},
        // Step 4: an empty slot is for the reserve card.
        {"a hand card into an extra slot while the reserve holds a card and a slot is empty is fault 3",
         {{"reserve1", 1, D, 8}, {"extraLeftA", 2, H, 9}},
         {"hand1", 1, S, 8},
         "extraLeftA",
         3,
         Face{1, D, 8}},
        {"a hand card into the only empty slot while the reserve holds a card is fault 3",
         withSixSlotsTaken({{"reserve1", 1, D, 8}, {"extraRightA", 2, C, 12}}),
         {"hand1", 1, S, 8},
         "extraLeftA",
         3,
         Face{1, D, 8}},
        {"with every slot taken a hand card onto a slot is no fault",
         withSixSlotsTaken({{"reserve1", 1, D, 8}, {"extraLeftA", 2, H, 9}, {"extraRightA", 2, C, 12}}),
         {"hand1", 1, S, 8},
         "extraLeftA",
         0},
        {"with every slot taken, one by the other deck's copy of the moved card alone, a hand card onto a slot is "
         "no fault",
         withSixSlotsTaken({{"reserve1", 1, D, 8}, {"extraLeftA", 2, H, 9}, {"extraRightA", 2, S, 8}}),
         {"hand1", 1, S, 8},
         "extraLeftA",
         0},
        {"with an empty reserve a hand card may take an empty slot",
         {},
         {"hand1", 1, S, 8},
         "extraLeftA",
         0},
        {"a reserve card may take an empty slot",
         {{"reserve1", 1, D, 8}},
         {"reserve1", 1, S, 8},
         "extraLeftA",
         0},
        // Step 5: the hand card up.
        {"the hand card onto the opponent's pile while it fits a foundation is fault 4",
         {{"slotRightSB", 1, C, 1}, {"waste2", 2, C, 3}},
         {"hand1", 1, C, 2},
         "waste2",
         4,
         Face{1, C, 2}},
        {"a hand ace onto the opponent's pile is fault 4",
         {{"waste2", 2, C, 1}},
         {"hand1", 1, C, 0},
         "waste2",
         4,
         Face{1, C, 0}},
        {"a hand card that fits no foundation may load the opponent's pile",
         {{"reserve1", 1, D, 8}, {"waste2", 2, C, 3}},
         {"hand1", 1, C, 2},
         "waste2",
         0},
        // Steps 6 and 7: with an empty reserve, the waste.
        {"the waste card onto the opponent's pile while it fits a foundation is fault 5",
         {{"slotRightSB", 1, C, 1}, {"reserve2", 2, C, 3}},
         {"waste1", 1, C, 2},
         "reserve2",
         5,
         Face{1, C, 2}},
        {"a waste card that fits no foundation may go to a slot",
         {{"waste1", 1, C, 5}},
         {"waste1", 1, D, 6},
         "extraLeftA",
         0},
        {"a foundation-ready waste top makes a hand card onto a slot fault 5, the moved card highlighted",
         {{"waste1", 1, C, 2}, {"slotRightSB", 1, C, 1}},
         {"hand1", 1, S, 8},
         "extraLeftA",
         5,
         Face{1, S, 8}},
        {"a waste ace makes a hand card onto the opponent's pile fault 5",
         {{"waste1", 1, H, 0}, {"waste2", 2, D, 6}},
         {"hand1", 1, D, 7},
         "waste2",
         5,
         Face{1, D, 7}},
        {"while the reserve holds a card the waste top is no obligation",
         {{"reserve1", 1, D, 8}, {"waste1", 1, C, 2}, {"slotRightSB", 1, C, 1}, {"waste2", 2, D, 6}},
         {"hand1", 1, D, 7},
         "waste2",
         0},
    };
    return cases;
}

}  // namespace fault_cases

using namespace fault_cases;

// Lays the boards of the table above and makes player 1's move through the
// move handler: in a solo game the check runs at the drop, with the card in
// flight; in a duel the opponent's call checks it after it has landed.
class FaultBoard : public TableFixture {
protected:
    explicit FaultBoard(bool solo) : TableFixture(solo) {
        gm().playHook = nullptr;
        gm().playerNo = 1;
    }

    Card* cardFor(int owner, Suit suit, int value) {
        for (Card* c : (owner == 1 ? gm().deckPlayer1 : gm().deckPlayer2)->cards)
            if (c->cardSuit == suit && static_cast<int>(c->cardValue) == value) return c;
        return nullptr;
    }

    // A fresh board: each player keeps a face-down king of spades in the hand,
    // so no move of a case empties a player's piles and ends the game.
    Card* layBoard(const FaultCase& fc, bool movedFaceUp = true) {
        clearBoard();
        gm().panel_quandel->setActive(false);
        gm().playerNo = 1;
        lay("hand1", 1, S, 12, false);
        lay("hand2", 2, S, 12, false);
        for (const Laid& l : fc.board) lay(l.pile, l.owner, l.suit, l.value);
        Card* moved = lay(fc.moved.pile, fc.moved.owner, fc.moved.suit, fc.moved.value, movedFaceUp);
        frames(1);
        return moved;
    }

    // Drops the card on the target's top card (or its own area when empty),
    // then runs frames until no card flies.
    void dropAndLand(Card* card, const char* target) {
        engine::Node& p = pile(target);
        Card* top = topCard(p);
        gm().cardToMove = card;
        card->colliders = top ? top->node()->handle() : p.handle();
        gm().placeCard(*card, card->actualParent);
        gm().cardToMove = nullptr;
        for (int i = 0; i < 30 && gm().anyCardFlying(); ++i) frames(1);
    }

    std::string reasonShown() {
        return gm().panel_quandel->findInTree("txt_reason")->get<engine::Text>()->text;
    }

    void runCase(const FaultCase& fc, bool callAfterLanding) {
        SCOPED_TRACE(fc.what);
        Card* moved = layBoard(fc);
        engine::Node* source = moved->actualParent;
        dropAndLand(moved, fc.target);
        if (callAfterLanding) gm()._checkQuandelButton(1);  // quandelPlayer2 passes the player on turn
        frames(8);  // an undone card flies home
        bool shown = gm().panelShown(gm().panel_quandel);
        if (fc.fault == 0) {
            EXPECT_FALSE(shown);
            return;
        }
        ASSERT_TRUE(shown);
        EXPECT_EQ(reasonShown(), faultReasonText(fc.fault, false));
        EXPECT_EQ(moved->actualParent, source);
        EXPECT_EQ(moved->node()->parent(), source) << "the card is back on its source";
        ASSERT_TRUE(fc.red.has_value());
        EXPECT_EQ(gm().cardToMakeRed, cardFor(fc.red->owner, fc.red->suit, fc.red->value));
    }
};


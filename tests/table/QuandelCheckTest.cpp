#include <algorithm>
#include <optional>
#include <vector>

#include "TableFixture.h"
#include "engine/Log.h"
#include "support/TraceOn.h"
#include "table/FaultReasons.h"

using namespace table;

namespace {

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

const std::vector<FaultCase>& faultCases() {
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
         {{"reserve1", 1, D, 8},
          {"extraRightA", 2, C, 12},
          {"extraLeftB", 2, C, 11},
          {"extraRightB", 2, C, 10},
          {"extraLeftC", 2, C, 9},
          {"extraRightC", 2, C, 8},
          {"extraLeftD", 2, C, 7},
          {"extraRightD", 2, C, 6}},
         {"hand1", 1, S, 8},
         "extraLeftA",
         3,
         Face{1, D, 8}},
        {"with every slot taken a hand card onto a slot is no fault",
         {{"reserve1", 1, D, 8},
          {"extraLeftA", 2, H, 9},
          {"extraRightA", 2, C, 12},
          {"extraLeftB", 2, C, 11},
          {"extraRightB", 2, C, 10},
          {"extraLeftC", 2, C, 9},
          {"extraRightC", 2, C, 8},
          {"extraLeftD", 2, C, 7},
          {"extraRightD", 2, C, 6}},
         {"hand1", 1, S, 8},
         "extraLeftA",
         0},
        {"with every slot taken, one by the other deck's copy of the moved card alone, a hand card onto a slot is "
         "no fault",
         {{"reserve1", 1, D, 8},
          {"extraLeftA", 2, H, 9},
          {"extraRightA", 2, S, 8},
          {"extraLeftB", 2, C, 11},
          {"extraRightB", 2, C, 10},
          {"extraLeftC", 2, C, 9},
          {"extraRightC", 2, C, 8},
          {"extraLeftD", 2, C, 7},
          {"extraRightD", 2, C, 6}},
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

}  // namespace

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
    Card* layBoard(const FaultCase& fc) {
        clearBoard();
        gm().panel_quandel->setActive(false);
        gm().playerNo = 1;
        lay("hand1", 1, S, 12, false);
        lay("hand2", 2, S, 12, false);
        for (const Laid& l : fc.board) lay(l.pile, l.owner, l.suit, l.value);
        Card* moved = lay(fc.moved.pile, fc.moved.owner, fc.moved.suit, fc.moved.value);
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

class SoloFaultBoard : public FaultBoard {
protected:
    SoloFaultBoard() : FaultBoard(true) {}
};

class DuelFaultBoard : public FaultBoard {
protected:
    DuelFaultBoard() : FaultBoard(false) {}
};

TEST_F(SoloFaultBoard, EachObligationAndExemptionAtTheDrop) {
    for (const FaultCase& fc : faultCases()) runCase(fc, false);
}

TEST_F(DuelFaultBoard, EachObligationAndExemptionOnTheOpponentsCall) {
    for (const FaultCase& fc : faultCases()) runCase(fc, true);
}

TEST_F(SoloFaultBoard, ThePlayersMoveIsCheckedAtOnceAndNeverWaitsForACall) {
    const FaultCase& fc = faultCases()[5];  // a hand card up while the reserve card could go
    Card* moved = layBoard(fc);
    dropAndLand(moved, fc.target);
    EXPECT_TRUE(gm().panelShown(gm().panel_quandel));
    EXPECT_FALSE(gm().quandelPlayer1->node()->activeInHierarchy());
    EXPECT_FALSE(gm().quandelPlayer2->node()->activeInHierarchy());
}

TEST_F(SoloFaultBoard, LogsTheMoveAndTheReasonInTheirOwnWords) {
    std::vector<std::string> lines;
    testsupport::TraceOn trace;
    auto old = engine::setLogSink([&](const std::string& l) { lines.push_back(l); });
    const FaultCase& fc = faultCases()[5];
    dropAndLand(layBoard(fc), fc.target);
    engine::setLogSink(old);
    auto has = [&](const std::string& l) { return std::find(lines.begin(), lines.end(), l) != lines.end(); };
    EXPECT_TRUE(has("Card: Three - Clubs"));
    EXPECT_TRUE(has("Initial: hand1"));
    EXPECT_TRUE(has("Last: slotRightSB"));
    EXPECT_TRUE(has("Checking if the moved card was from reserve"));
    EXPECT_TRUE(has("Reason of quandel 1 - reserve can be placed on a foundation // clubs, spades"));
    EXPECT_TRUE(has("cSlot: Hearts 3 Four"));
    EXPECT_TRUE(has("cReserve: Hearts 4 Five"));
}

// After a fault: the card is home and counted, the panel speaks the device's
// language, and closing it highlights the missed card for 3 s and passes the
// turn with the offender's next hand card turned onto the offender's waste.
class AfterAFault : public SoloFaultBoard {
protected:
    Card* nextHandCard = nullptr;
    Card* moved = nullptr;
    engine::Node* source = nullptr;

    void commitFault() {
        clearBoard();
        nextHandCard = lay("hand1", 1, S, 12, false);
        lay("hand2", 2, S, 12, false);
        lay("reserve1", 1, H, 4);
        lay("slotRightSA", 1, H, 3);
        lay("slotRightSB", 1, C, 1);
        moved = lay("hand1", 1, C, 2);
        source = moved->actualParent;
        frames(1);
        store().setInt("FewestMovesTemp", 10);
        dropAndLand(moved, "slotRightSB");
        frames(8);
    }
};

TEST_F(AfterAFault, TheCardIsBackAndBothFlightsCount) {
    commitFault();
    EXPECT_EQ(moved->node()->parent(), source);
    EXPECT_EQ(topCard(*source), moved);
    EXPECT_TRUE(moved->isFaceUp());
    EXPECT_EQ(store().getInt("FewestMovesTemp", 0), 12) << "the drop and the return are one move each";
    EXPECT_EQ(gm().playerNo, 1) << "the turn waits for the panel";
}

TEST_F(AfterAFault, ThePanelSpeaksFrenchOnAFrenchDevice) {
    eng->device().language = "fr";
    commitFault();
    EXPECT_EQ(reasonShown(), "Vous pouvez déplacer la carte de réserve sur la fondation.");
}

TEST_F(AfterAFault, ClosingThePanelMarksTheMissedCardForThreeSecondsAndPassesTheTurn) {
    int saves = 0;
    gm().saveHook = [&] { ++saves; };
    commitFault();
    Card* missed = topCard(pile("reserve1"));
    int turn = gm().turnNo;
    saves = 0;
    gm()._showQuandel(false);
    EXPECT_GE(saves, 1) << "closing saves the game";
    EXPECT_FALSE(gm().panelShown(gm().panel_quandel));
    EXPECT_EQ(gm().playerNo, 2);
    EXPECT_EQ(gm().turnNo, turn + 1);
    frames(8);
    // The offender's top hand card, the one taken back, goes onto the waste.
    EXPECT_EQ(topCard(pile("waste1")), moved);
    EXPECT_EQ(topCard(pile("hand1")), nextHandCard);
    auto tint = [&](Card* c) { return c->image()->get<engine::Image>()->color; };
    EXPECT_EQ(tint(missed), (engine::Color{1, 0, 0, 1}));
    EXPECT_EQ(tint(moved), engine::Color::white());
    frames(150);  // 2.5 s more: 2.63 s in all
    EXPECT_EQ(tint(missed), (engine::Color{1, 0, 0, 1}));
    frames(30);
    EXPECT_EQ(tint(missed), engine::Color::white());
}

TEST_F(AfterAFault, ASecondCloseDoesNotPassTheTurnAgain) {
    commitFault();
    gm()._showQuandel(false);
    int turn = gm().turnNo;
    gm()._showQuandel(false);
    EXPECT_EQ(gm().turnNo, turn);
}

TEST_F(AfterAFault, ShowingThePanelSavesTheGame) {
    int saves = 0;
    gm().saveHook = [&] { ++saves; };
    gm()._showQuandel(true);
    EXPECT_EQ(saves, 1);
    EXPECT_TRUE(gm().panelShown(gm().panel_quandel));
}

TEST_F(AfterAFault, AReasonOutsideOneToFiveKeepsThePanelText) {
    gm()._setReason(4);
    for (int bad : {0, 6, -1}) {
        gm()._setReason(bad);
        EXPECT_EQ(reasonShown(), faultReasonText(4, false)) << bad;
    }
}

TEST(FaultReasons, EveryReasonHasItsEnglishAndFrenchText) {
    const char* english[] = {"You can move the reserve card onto the foundation.",
                             "You can move a card from the extra slots onto the foundation.",
                             "You can move the reserve card onto an empty slot.",
                             "You can move the hand card onto the foundation.",
                             "You can move the waste card onto the foundation."};
    const char* french[] = {"Vous pouvez déplacer la carte de réserve sur la fondation.",
                            "Vous pouvez déplacer une carte des emplacements supplémentaires sur la fondation.",
                            "Vous devez déplacer la carte de réserve sur un emplacement vide.",
                            "Vous pouvez déplacer la carte de la main sur la fondation.",
                            "Vous pouvez déplacer la carte de la déchet sur la fondation."};
    for (int r = 1; r <= 5; ++r) {
        EXPECT_STREQ(faultReasonText(r, false), english[r - 1]);
        EXPECT_STREQ(faultReasonText(r, true), french[r - 1]);
    }
    EXPECT_EQ(faultReasonText(0, false), nullptr);
    EXPECT_EQ(faultReasonText(6, true), nullptr);
}

// The duel call: only the button that names the player on turn checks, and
// only a move of this turn.
class DuelCall : public DuelFaultBoard {
protected:
    void faultyMoveOfPlayer1() {
        const FaultCase& fc = faultCases()[5];
        dropAndLand(layBoard(fc), fc.target);
    }
};

TEST_F(DuelCall, AMoveEnablesTheOpponentsButtonWhichPassesThePlayerOnTurn) {
    faultyMoveOfPlayer1();
    EXPECT_TRUE(gm().quandelPlayer2->interactable);
    EXPECT_FALSE(gm().panelShown(gm().panel_quandel)) << "a duel never checks at the drop";
    gm().quandelPlayer2->click();
    EXPECT_TRUE(gm().panelShown(gm().panel_quandel));
}

TEST_F(DuelCall, TheOtherNumberDoesNothing) {
    faultyMoveOfPlayer1();
    gm()._checkQuandelButton(2);
    EXPECT_FALSE(gm().panelShown(gm().panel_quandel));
}

TEST_F(DuelCall, ACallWithNoMoveOfThisTurnDoesNothing) {
    clearBoard();
    lay("hand1", 1, S, 12, false);
    lay("hand2", 2, S, 12, false);
    gm()._checkQuandelButton(1);
    EXPECT_FALSE(gm().panelShown(gm().panel_quandel));
    faultyMoveOfPlayer1();
    gm()._skipTurn(false);  // player 2 on turn has not moved yet
    frames(8);
    gm()._checkQuandelButton(2);
    EXPECT_FALSE(gm().panelShown(gm().panel_quandel));
}

TEST_F(DuelCall, PlayerTwosMoveIsCheckedWithPlayerTwosPiles) {
    clearBoard();
    lay("hand1", 1, S, 12, false);
    lay("hand2", 2, S, 12, false);
    lay("reserve2", 2, D, 0);  // player 2's reserve ace must go up first
    lay("extraLeftA", 1, H, 9);
    Card* moved = lay("hand2", 2, S, 8);
    gm()._skipTurn(true);
    frames(2);
    ASSERT_EQ(gm().playerNo, 2);
    dropAndLand(moved, "extraLeftA");
    EXPECT_TRUE(gm().quandelPlayer1->interactable);
    gm().quandelPlayer1->click();  // passes 2
    EXPECT_TRUE(gm().panelShown(gm().panel_quandel));
    EXPECT_EQ(gm().cardToMakeRed, topCard(pile("reserve2")));
    frames(8);
    EXPECT_EQ(topCard(pile("hand2")), moved);
}

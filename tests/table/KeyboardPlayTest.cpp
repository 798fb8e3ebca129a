/*
 * Plays the table through key events and checks the result against what a drag or a click would
 * give. A typical case lays a small board, calls settle() so the table works out which cards may
 * be taken, then moves the focus to a pile and presses Enter: the first Enter takes the top card
 * up, the second drops it on the pile then in focus. Effects are read from the card nodes, the
 * game manager and the saved counters. The frame counts matter, since landings, saving and turn
 * changes happen while frames run and not inside the key press.
 */
#include <string>
#include <vector>

#include "TableFixture.h"
#include "engine/Keyboard.h"
#include "menus/SideMenu.h"
#include "table/KeyboardPlay.h"

using namespace table;

namespace {
// Card values count from 0 for the ace, so H with 4 is the five of hearts and S with 8 the nine of
// spades.
constexpr Suit D = Suit::Diamond, H = Suit::Hearts, C = Suit::Clubs, S = Suit::Spades;
}  // namespace

// The table played with keys: the moves are the drag's, and a key does only
// what a click could do at that moment.
class KeyboardPlayTest : public TableFixture {
protected:
    explicit KeyboardPlayTest(bool solo = false) : TableFixture(solo) {
        gm().playHook = nullptr;  // the computer does not play in these cases
        clearBoard();
        gm().playerNo = 1;
        lay("hand2", 2, C, 3, false);  // nobody wins
    }
    // Needed after laying cards or setting playerNo by hand: until the table has worked out again
    // who may take what, Enter would be judged by the old state.
    void settle() {
        gm()._blockCards();
        frames(12);
    }
    // The name is looked up and dereferenced unchecked, so it must be one the engine knows. The
    // frame lets the table act on the key before the caller looks.
    void press(const char* name) {
        eng->input().keyDown(*engine::keyNamed(name));
        frames(1);
    }
    // The focus on a pile, as the arrows would bring it there.
    void focusOn(const std::string& name) {
        // The ring has to be showing first, and Tab brings it up. Where Tab lands does not matter,
        // because the focus is then set directly.
        if (!eng->keyboard().ringShown()) press("Tab");
        eng->keyboard().focus(&pile(name));
        frames(1);
    }
    void enterOn(const std::string& name) {
        focusOn(name);
        press("Enter");
    }
    // The card taken up by keys only. A card under the pointer is in gm().cardToMove instead,
    // while this stays null.
    Card* held() { return eng->canvas().get<KeyboardPlay>()->held(); }
    // A running counter kept in the store, so the cases compare it with a value read beforehand.
    int moves() { return store().getInt("FewestMovesTemp", 0); }
    std::vector<std::string> focusablePiles() {
        std::vector<std::string> out;
        // Focus targets also include buttons and the like. A node counts only if the table's pile
        // of that name is this very node.
        for (auto& t : eng->keyboard().targets(eng->canvas()))
            if (auto n = t.node.lock(); n && gm().pileNamed(n->name()) == n.get()) out.push_back(n->name());
        return out;
    }
};

class SoloKeyboardPlayTest : public KeyboardPlayTest {
protected:
    SoloKeyboardPlayTest() : KeyboardPlayTest(true) {}
};

TEST_F(KeyboardPlayTest, EnterTakesUpThenDropsOnTheFocusedPileAsADragWouldCountedAndSaved) {
    Card* five = lay("reserve1", 1, H, 4);
    // Leaves player 1 a card after the five has gone, so the move does not win the game.
    lay("hand1", 1, S, 8, false);
    settle();
    // Cleared first, so that a 1 at the end can only come from this move.
    store().setInt("hasSaveNew0", 0);
    const int before = moves();
    enterOn("reserve1");
    EXPECT_EQ(held(), five);
    EXPECT_EQ(five->actualParent, &pile("reserve1")) << "taken up, it stays on its pile";
    EXPECT_GT(five->node()->scale().x, 1.0f) << "drawn lifted";
    EXPECT_EQ(moves(), before) << "taking up is no move";
    enterOn("extraLeftA");
    frames(10);
    EXPECT_EQ(five->node()->parent(), &pile("extraLeftA"));
    EXPECT_EQ(held(), nullptr);
    EXPECT_EQ(moves(), before + 1);
    EXPECT_EQ(store().getInt("hasSaveNew0", 0), 1) << "saved when it landed";
    EXPECT_TRUE(gm().quandelPlayer2->interactable) << "the opponent may call the move, as after a drag";
}

TEST_F(KeyboardPlayTest, ARefusedDropFliesBackAndCountsAsADraggedOneDoes) {
    Card* five = lay("reserve1", 1, H, 4);
    // The two of clubs fits the five of hearts neither in suit nor in rank, so the foundation must
    // refuse it.
    lay("slotRightSA", 2, C, 1);
    settle();
    const int before = moves();
    enterOn("reserve1");
    enterOn("slotRightSA");
    frames(10);
    EXPECT_EQ(five->node()->parent(), &pile("reserve1"));
    EXPECT_EQ(moves(), before + 1);
    EXPECT_FLOAT_EQ(five->node()->scale().x, 1.0f);
}

TEST_F(KeyboardPlayTest, EscapePutsTheCardBackUntouchedAndUncounted) {
    Card* nine = lay("hand1", 1, S, 8, false);
    settle();
    const int before = moves();
    enterOn("hand1");
    EXPECT_TRUE(nine->isFaceUp()) << "a hand card shows its face when taken up";
    press("Escape");
    EXPECT_EQ(held(), nullptr);
    // Turning it down again matters: a hand card left face up would lock the reserve.
    EXPECT_FALSE(nine->isFaceUp());
    EXPECT_EQ(nine->node()->parent(), &pile("hand1"));
    EXPECT_EQ(moves(), before);
    EXPECT_FALSE(menus::SideMenu::instance->isOpen()) << "Escape was spent on the card, not the menu";
}

TEST_F(KeyboardPlayTest, ThePointerTakesOverFromTheKeysSoOnlyOneCardIsEverHeld) {
    Card* five = lay("reserve1", 1, H, 4);
    Card* jack = lay("extraLeftB", 2, S, 10);
    lay("extraRightB", 1, D, 11);  // the queen of diamonds takes the jack
    settle();
    enterOn("reserve1");
    ASSERT_EQ(held(), five);
    // The drag starts while the keys still hold the five, so the five must go back unmoved and the
    // jack must land as usual.
    dragTo(jack, &pile("extraRightB"));
    EXPECT_EQ(held(), nullptr);
    EXPECT_FLOAT_EQ(five->node()->scale().x, 1.0f);
    EXPECT_EQ(five->node()->parent(), &pile("reserve1"));
    EXPECT_EQ(jack->node()->parent(), &pile("extraRightB"));

    // A card under the pointer: Enter takes nothing more.
    eng->input().pointerDown(0, eng->viewport().toWindow(five->node()->worldPosition()));
    frames(1);
    ASSERT_EQ(gm().cardToMove, five);
    enterOn("extraLeftA");
    EXPECT_EQ(held(), nullptr);
    // Released where it was pressed, which ends the gesture before the case is over.
    eng->input().pointerUp(0, eng->viewport().toWindow(five->node()->worldPosition()));
    frames(12);
}

TEST_F(KeyboardPlayTest, WhatAClickCouldNotTakeNoKeyTakesEither) {
    lay("reserve1", 1, H, 4);
    lay("hand1", 1, S, 8);  // face up: the reserve is locked until it leaves the hand
    Card* opponents = lay("reserve2", 2, D, 6);
    settle();
    enterOn("reserve1");
    EXPECT_EQ(held(), nullptr) << "the reserve lock";
    enterOn("reserve2");
    EXPECT_EQ(held(), nullptr) << "the opponent's card";
    gm().playerNo = 2;
    // playerNo was changed directly, so the cards of player 2 become takeable only after this.
    settle();
    enterOn("reserve2");
    EXPECT_EQ(held(), opponents) << "in a duel, once that player is on turn";
}

TEST_F(SoloKeyboardPlayTest, NothingIsTakenDuringTheComputersTurn) {
    lay("reserve1", 1, H, 4);
    // With the play hook removed the computer makes no move, so its turn lasts while Enter is
    // tried.
    gm().playerNo = 2;
    settle();
    enterOn("reserve1");
    EXPECT_EQ(held(), nullptr);
}

TEST_F(KeyboardPlayTest, WhatCoversTheTableTakesThePilesOutOfTheFocusAndPutsACardBack) {
    Card* five = lay("reserve1", 1, H, 4);
    settle();
    enterOn("reserve1");
    ASSERT_EQ(held(), five);
    // Only reserve1 and hand2 hold cards here, so the 22 includes the empty piles: they must be
    // reachable as places to drop on.
    EXPECT_EQ(focusablePiles().size(), 22u);
    menus::SideMenu::instance->_showSideMenu();
    frames(10);
    EXPECT_EQ(held(), nullptr);
    EXPECT_FLOAT_EQ(five->node()->scale().x, 1.0f);
    EXPECT_TRUE(focusablePiles().empty());
    EXPECT_NE(eng->keyboard().focused(), nullptr) << "the focus moved into the menu";
    // No card is held any more, so this Escape goes to the menu and closes it.
    press("Escape");
    frames(10);
    EXPECT_FALSE(menus::SideMenu::instance->isOpen());
    EXPECT_EQ(focusablePiles().size(), 22u);
}

TEST_F(KeyboardPlayTest, TheHandCardOnTheOwnWasteEndsTheTurnAndPPassesIt) {
    lay("hand1", 1, S, 8, false);
    // The second card is the one on top and gets played; the first stays behind in the hand.
    lay("hand1", 1, S, 9, false);
    settle();
    enterOn("hand1");
    enterOn("waste1");
    frames(12);
    EXPECT_EQ(gm().playerNo, 2);
    // P works through the pass button, so the button is made usable here by hand.
    gm().passPlayer2->interactable = true;
    press("P");
    frames(12);
    EXPECT_EQ(gm().playerNo, 1) << "P pressed the pass button of the player on turn";
    // waste2 was empty before, so passing put one card there.
    EXPECT_EQ(cardCount(pile("waste2")), 1);
}

TEST_F(KeyboardPlayTest, QCallsTheMoveOfThePlayerOnTurnForTheOpponent) {
    lay("reserve1", 1, H, 4);
    lay("slotRightSA", 1, H, 3);  // the five of hearts should have gone up
    Card* nine = lay("hand1", 1, S, 8);
    lay("reserve2", 2, D, 6);
    settle();
    press("Q");
    EXPECT_FALSE(gm().panelShown(gm().panel_quandel)) << "no move to call yet";
    // The nine goes to an empty slot while the reserve's five is still owed to the four of hearts,
    // which makes this move a fault that can be called.
    dropOn(nine, &pile("extraLeftA"));
    press("Q");
    frames(10);
    EXPECT_TRUE(gm().panelShown(gm().panel_quandel));
    EXPECT_EQ(nine->node()->parent(), &pile("hand1")) << "the fault was taken back";
    press("Escape");
    frames(5);
    EXPECT_FALSE(gm().panelShown(gm().panel_quandel)) << "Escape closes the fault panel";
    EXPECT_EQ(gm().playerNo, 2);
}

TEST_F(KeyboardPlayTest, TheLastCardDroppedByKeysWins) {
    // Two of clubs on the foundation and the three in the reserve. Player 1 has nothing else, so
    // this one drop empties the piles, while player 2 still holds the card laid by the
    // constructor.
    lay("slotRightSB", 1, C, 1);
    lay("reserve1", 1, C, 2);
    settle();
    enterOn("reserve1");
    enterOn("slotRightSB");
    frames(10);
    EXPECT_EQ(gm().winner, 1);
}

TEST_F(KeyboardPlayTest, HShowsTheHintAsItsButtonDoes) {
    lay("reserve1", 1, H, 4);
    lay("slotRightSA", 1, H, 3);
    lay("hand1", 1, S, 8, false);
    settle();
    // Shows that the hint below comes from the key and was not there already.
    ASSERT_FALSE(gm().shownHint());
    press("H");
    ASSERT_TRUE(gm().shownHint());
    EXPECT_EQ(gm().shownHint()->source, &pile("reserve1")) << "the reserve's five of hearts goes up first";
}

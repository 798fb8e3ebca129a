// The hint against the fault check: on every board of the fault check's table
// where a move is called a fault, the hint names the owed move, the row's
// move is called for that very reason, and the hinted move is no fault.
#include <string>
#include <vector>

#include "FaultBoard.h"
#include "table/DuelHints.h"
#include "table/Hint.h"
#include "table/OverlayFrame.h"
#include "table/TableNames.h"

using namespace table;

namespace {

bool fromHand(const FaultCase& fc) { return std::string(fc.moved.pile) == "hand1"; }

}  // namespace

class HintBoard : public FaultBoard {
protected:
    explicit HintBoard(bool solo) : FaultBoard(solo) {}

    // The card a row's fault says was owed: the one the panel marks red, but
    // when the waste's top card was owed and another card moved, the waste's.
    Card* owedIn(const FaultCase& fc) {
        if (fc.fault == 5 && std::string(fc.moved.pile) != "waste1") return topCard(pile("waste1"));
        return cardFor(fc.red->owner, fc.red->suit, fc.red->value);
    }

    // A hand card stays face down unless the row owes that very card: the
    // hint shows nothing hidden, and a turned-up hand card locks the reserve.
    Card* layForHint(const FaultCase& fc) { return layBoard(fc, !fromHand(fc) || fc.fault == 4); }

    std::optional<Hint> askHint() {
        gm().forgetHint();
        gm()._showHint();
        return gm().shownHint();
    }

    // Plays the move and, in a duel, has the opponent call it; true when a
    // fault was called.
    bool playAndCall(Card* card, const std::string& target, bool duel) {
        dropAndLand(card, target.c_str());
        if (duel) gm()._checkQuandelButton(1);
        frames(8);
        return gm().panelShown(gm().panel_quandel);
    }

    void runRow(const FaultCase& fc, bool duel) {
        SCOPED_TRACE(fc.what);
        Card* moved = layForHint(fc);
        std::optional<Hint> h = askHint();
        ASSERT_TRUE(h.has_value());
        EXPECT_EQ(h->reason, fc.fault) << "the hint heads off the row's fault";
        EXPECT_EQ(h->card, owedIn(fc)) << "and names the card the fault says was owed";
        ASSERT_TRUE(h->destination);
        EXPECT_FALSE(h->card == moved && h->destination->name() == fc.target) << "the row's move is not the hinted one";

        EXPECT_TRUE(playAndCall(moved, fc.target, duel)) << "the row's move is called";
        EXPECT_EQ(reasonShown(), faultReasonText(h->reason, false)) << "for the reason the hint gave";

        layForHint(fc);
        h = askHint();
        ASSERT_TRUE(h.has_value());
        std::string destination = h->destination->name();
        EXPECT_FALSE(playAndCall(h->card, destination, duel)) << "the hinted move is no fault";
        EXPECT_EQ(h->card->actualParent->name(), destination);
    }

    void everyFaultRow(bool duel) {
        int rows = 0;
        for (const FaultCase& fc : faultCases()) {
            if (fc.fault == 0) continue;
            runRow(fc, duel);
            ++rows;
        }
        EXPECT_GE(rows, 15);
    }
};

class SoloHint : public HintBoard {
protected:
    SoloHint() : HintBoard(true) {}
};

class DuelHint : public HintBoard {
protected:
    DuelHint() : HintBoard(false) {}
};

TEST_F(SoloHint, OnEveryFaultRowTheHintIsTheMoveTheFaultCheckDemands) { everyFaultRow(false); }

TEST_F(DuelHint, OnEveryFaultRowTheHintIsTheMoveTheOpponentsCallDemands) { everyFaultRow(true); }

// With nothing owed: a move that is no fault, else draw, else pass; never a
// face-down card shown, never a card from slot to slot.
TEST_F(SoloHint, WithNothingOwedAFreeMoveElseDrawElsePass) {
    // Eight slots with black queens and jacks on top: none is empty, and no
    // card of these boards fits them unless a case says so.
    auto fullSlots = [&] {
        for (int i = 0; i < 8; ++i) lay(kExtraSlotNames[i], 1 + i / 2 % 2, i % 2 ? S : C, i < 4 ? 11 : 10);
    };
    struct Case {
        const char* what;
        std::function<void()> board;  // hand1 is laid first with a face-down king of spades
        int reason;
        const char* source;
        const char* destination;  // "" for none
    } cases[] = {
        {"the waste card onto a slot that takes it",
         [&] {
             fullSlots();
             lay("extraLeftA", 2, S, 9);
             lay("waste1", 1, D, 8);
         },
         kHintFreeMove, "waste1", "extraLeftA"},
        {"the reserve card onto the opponent's pile",
         [&] {
             fullSlots();
             lay("waste2", 2, H, 6);
             lay("reserve1", 1, H, 7);
         },
         kHintFreeMove, "reserve1", "waste2"},
        {"nothing to play: draw", [&] { fullSlots(); }, kHintDraw, "hand1", ""},
        {"a face-down hand card that could go up stays hidden: draw",
         [&] {
             fullSlots();
             lay("slotRightSB", 1, C, 1);
             lay("hand1", 1, C, 2, false);
         },
         kHintDraw, "hand1", ""},
        {"a card from slot to slot is never advised",
         [&] {
             fullSlots();
             lay("extraLeftA", 2, H, 10);
             lay("extraRightA", 2, S, 9);
         },
         kHintDraw, "hand1", ""},
        {"a turned-up hand card that fits nowhere: pass",
         [&] {
             fullSlots();
             lay("hand1", 1, D, 4);
         },
         kHintPass, "hand1", "waste1"},
        {"the owed reserve ace locked by the turned-up hand card: pass",
         [&] {
             fullSlots();
             lay("reserve1", 1, D, 0);
             lay("hand1", 1, D, 4);
         },
         kHintPass, "hand1", "waste1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearBoard();
        lay("hand1", 1, S, 12, false);
        lay("hand2", 2, S, 12, false);
        c.board();
        frames(1);
        gm()._showHint();
        std::optional<Hint> h = gm().shownHint();
        ASSERT_TRUE(h.has_value());
        EXPECT_EQ(h->reason, c.reason);
        EXPECT_EQ(h->source ? h->source->name() : "", c.source);
        EXPECT_EQ(h->destination ? h->destination->name() : "", c.destination);
        gm().forgetHint();
    }
}

TEST_F(SoloHint, AnotherMoveTakesTheHintAwayAndIsStillCalled) {
    clearBoard();
    lay("hand1", 1, S, 12, false);
    lay("hand2", 2, S, 12, false);
    lay("slotRightSA", 1, H, 3);
    lay("reserve1", 1, H, 4);  // owed to the foundation
    Card* six = lay("waste2", 2, C, 6);
    Card* seven = lay("extraLeftA", 1, C, 7);
    frames(1);
    gm()._showHint();
    ASSERT_TRUE(gm().shownHint());
    EXPECT_EQ(gm().shownHint()->reason, 1);
    dropOn(seven, six->node());  // the slot's seven onto the opponent's six instead
    EXPECT_FALSE(gm().shownHint()) << "the hint is gone at the next move";
    EXPECT_TRUE(gm().panelShown(gm().panel_quandel));
    EXPECT_EQ(reasonShown(), faultReasonText(1, false));
}

TEST_F(SoloHint, NoHintForTheComputerNorWhileACardFliesOrAPanelIsUp) {
    clearBoard();
    lay("hand1", 1, S, 12, false);
    lay("hand2", 2, S, 12, false);
    Card* ace = lay("reserve1", 1, D, 0);
    frames(1);
    gm().panel_quandel->setActive(true);
    gm()._showHint();
    EXPECT_FALSE(gm().shownHint()) << "the fault panel is up";
    gm().panel_quandel->setActive(false);

    ace->node()->setParent(gm().canvas, true);
    ace->MoveCard(pile("reserve1").worldPosition());
    gm()._showHint();
    EXPECT_FALSE(gm().shownHint()) << "a card flies";
    frames(10);

    gm().playerNo = 2;
    gm()._showHint();
    EXPECT_FALSE(gm().shownHint()) << "the computer is on turn";
    gm().playerNo = 1;
    gm()._showHint();
    EXPECT_TRUE(gm().shownHint());
}

TEST_F(SoloHint, SoloGamesHaveHintsWhateverTheDuelSetting) {
    setDuelHints(store(), false);
    clearBoard();
    lay("hand1", 1, S, 12, false);
    lay("hand2", 2, S, 12, false);
    frames(1);
    gm()._showHint();
    EXPECT_TRUE(gm().shownHint());
}

TEST_F(DuelHint, TheDuelSettingSwitchesHintsOffUnderItsOwnKey) {
    clearBoard();
    lay("hand1", 1, S, 12, false);
    lay("hand2", 2, S, 12, false);
    frames(1);
    EXPECT_TRUE(duelHints(store())) << "on unless switched off";
    setDuelHints(store(), false);
    EXPECT_EQ(store().getInt(kDuelHintsKey, -1), 0);
    gm()._showHint();
    EXPECT_FALSE(gm().shownHint());
    setDuelHints(store(), true);
    gm()._showHint();
    EXPECT_TRUE(gm().shownHint());
}

TEST_F(DuelHint, PlayerTwoGetsTheHintOfPlayerTwosPiles) {
    clearBoard();
    lay("hand1", 1, S, 12, false);
    lay("hand2", 2, S, 12, false);
    lay("reserve1", 1, C, 0);  // player 1's ace is no business of player 2
    lay("reserve2", 2, H, 0);
    gm()._skipTurn(true);
    frames(2);
    ASSERT_EQ(gm().playerNo, 2);
    gm()._showHint();
    ASSERT_TRUE(gm().shownHint());
    EXPECT_EQ(gm().shownHint()->reason, 1);
    EXPECT_EQ(gm().shownHint()->source->name(), "reserve2");
    EXPECT_EQ(gm().shownHint()->destination->name(), "slotLeftSA");
}

TEST(HintText, EveryHintHasItsLineInEnglishAndFrench) {
    for (int reason = 1; reason <= kHintPass; ++reason) {
        Hint h{reason};
        const char* en = hintText(h, false);
        const char* fr = hintText(h, true);
        ASSERT_TRUE(en && fr) << reason;
        EXPECT_STRNE(en, fr) << reason;
    }
    EXPECT_EQ(hintText(Hint{}, false), nullptr);
}

// What the player sees of a hint, through the hint button and the real
// pointer: the lifted card, the glowing pile, the line that says why.
class SoloHintOnScreen : public SoloHint {
protected:
    void pressAndRelease(engine::Node& n) {
        auto at = eng->viewport().toWindow(n.worldPosition());
        eng->input().pointerDown(0, at);
        frames(1);
        eng->input().pointerUp(0, at);
        frames(10);
    }
    engine::Node& node(const std::string& name) { return *eng->canvas().findInTree(name); }
    bool lifted(Card* c) { return c->image()->get<engine::Image>()->lift > 0; }
    std::string line() { return node("txt_hint1").get<engine::Text>()->text; }

    // The reserve's nine of diamonds is owed to an empty slot; the ten of
    // clubs on a slot would take it too, and a tap alone would send it there.
    Card* reserveOwedToAnEmptySlot() {
        clearBoard();
        lay("hand1", 1, S, 12, false);
        lay("hand2", 2, S, 12, false);
        lay("extraRightD", 2, C, 9);
        Card* nine = lay("reserve1", 1, D, 8);
        gm()._blockCards();
        frames(12);
        return nine;
    }
};

TEST_F(SoloHintOnScreen, TheHintButtonLiftsTheCardLightsItsPileAndSaysWhyInTheDevicesLanguage) {
    for (bool french : {false, true}) {
        SCOPED_TRACE(french ? "French" : "English");
        eng->device().language = french ? "fr" : "en";
        Card* nine = reserveOwedToAnEmptySlot();
        pressAndRelease(node("hintPlayer1"));
        ASSERT_TRUE(gm().shownHint());
        EXPECT_EQ(gm().shownHint()->destination->name(), "extraLeftA");
        EXPECT_TRUE(lifted(nine));
        EXPECT_TRUE(node("img_hintCard").activeSelf());
        ASSERT_TRUE(node("img_hintGlow").activeSelf());
        EXPECT_EQ(node("img_hintGlow").worldPosition(), restingRect(pile("extraLeftA")).center);
        EXPECT_TRUE(node("hintNotice1").activeSelf());
        EXPECT_EQ(line(), french ? "La carte de la réserve va sur l'emplacement vide"
                                 : "The reserve card goes onto the empty slot");
        gm().forgetHint();
        frames(1);
        EXPECT_FALSE(lifted(nine));
        EXPECT_FALSE(node("hintNotice1").activeSelf());
        EXPECT_FALSE(node("img_hintGlow").activeSelf());
    }
}

TEST_F(SoloHintOnScreen, ATapOnTheHintedCardSendsItWhereTheHintGlowsAndEndsTheHint) {
    Card* nine = reserveOwedToAnEmptySlot();
    pressAndRelease(*nine->node());
    EXPECT_EQ(nine->actualParent->name(), "extraRightD") << "without a hint, the tap order";

    nine = reserveOwedToAnEmptySlot();
    pressAndRelease(node("hintPlayer1"));
    pressAndRelease(*nine->node());
    EXPECT_EQ(nine->actualParent->name(), "extraLeftA") << "with one, where it glows";
    EXPECT_FALSE(gm().shownHint());
    EXPECT_FALSE(gm().panelShown(gm().panel_quandel));
    EXPECT_FALSE(lifted(nine));
}

TEST_F(SoloHintOnScreen, TheHintButtonIsUsableOnlyOnThePersonsTurn) {
    reserveOwedToAnEmptySlot();
    auto* button = node("hintPlayer1").get<engine::Button>();
    EXPECT_TRUE(button->interactable);
    EXPECT_FALSE(node("hintArea2").activeSelf()) << "no second button in a solo game";
    gm().playerNo = 2;
    frames(1);
    EXPECT_FALSE(button->interactable);
}

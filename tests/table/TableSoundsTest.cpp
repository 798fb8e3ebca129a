/*
 * Checks which sounds the table makes, and in what order, by playing short scenes and reading the
 * names a recording output has collected. The fixture installs the recorder in the engine its base
 * has built, then leaves a bare board with player 1 on turn. A test lays the cards it needs and
 * hands the action to heardDuring, which lets the board settle, empties the record, runs the
 * action and gives back what was played. The solo fixture differs just in the flag it passes down.
 */
#include <functional>
#include <string>
#include <vector>

#include "TableFixture.h"
#include "support/RecordingAudio.h"
#include "table/CardSounds.h"

using namespace table;

namespace {

constexpr Suit H = Suit::Hearts, C = Suit::Clubs, S = Suit::Spades;
using Sounds = std::vector<std::string>;

}  // namespace

// Each event of a game, brought about as a player would, and the sounds it
// made in order, through a recording output.
class TableSoundsTest : public TableFixture {
protected:
    // TableFixture is constructed before rec is bound, so eng already exists when the recorder is
    // installed in it.
    explicit TableSoundsTest(bool solo = false) : TableFixture(solo), rec(RecordingAudio::installIn(*eng)) {
        gm().playHook = nullptr;  // the computer does not play in these cases
        clearBoard();
        gm().playerNo = 1;
        lay("hand2", 2, C, 3, false);  // nobody has won
    }

    // Lays the board, then runs `act` and returns what it made heard.
    Sounds heardDuring(const std::function<void()>& act) {
        gm()._blockCards();
        frames(12);
        // Cleared after the settling frames, so a sound made while the board comes to rest is not
        // counted as part of the act.
        rec.played.clear();
        act();
        frames(12);
        return rec.played;
    }

    RecordingAudio& rec;
};

class SoloTableSoundsTest : public TableSoundsTest {
protected:
    SoloTableSoundsTest() : TableSoundsTest(true) {}
};

TEST_F(TableSoundsTest, AMoveIsTakenUpAndPutDownARefusedOneTooWithItsRefusalBetween) {
    // Card numbers start at 0 for the ace: 4 is a five, 8 a nine, 12 a king.
    Card* five = lay("reserve1", 1, H, 4);
    lay("hand1", 1, S, 8, false);
    lay("slotRightSA", 2, C, 1);
    EXPECT_EQ(heardDuring([&] { dragTo(five, &pile("slotRightSA")); }),
              (Sounds{kSoundPickUp, kSoundRefused, kSoundPutDown}));
    // The refused five is back in the reserve, so the same card can be dragged again, now to an
    // empty slot that takes it.
    EXPECT_EQ(heardDuring([&] { dragTo(five, &pile("extraLeftA")); }), (Sounds{kSoundPickUp, kSoundPutDown}));
}

TEST_F(TableSoundsTest, APassTurnsTheHandCardPassesTheTurnAndLaysItDown) {
    lay("hand1", 1, S, 8, false);
    EXPECT_EQ(heardDuring([&] { gm().passPlayer1->click(); }), (Sounds{kSoundTurn, kSoundTurnPassed, kSoundPutDown}));
}

TEST_F(TableSoundsTest, ATappedCardWithNowhereToGoIsRefusedOnce) {
    Card* king = lay("reserve1", 1, H, 12);
    lay("hand1", 1, S, 8, false);
    const char* slots[] = {"extraLeftA", "extraRightA", "extraLeftB", "extraRightB",
                           "extraLeftC", "extraRightC", "extraLeftD", "extraRightD"};
    for (int i = 0; i < 8; ++i) lay(slots[i], 1 + i / 4, Suit(i % 4), 1);  // no empty slot, and no two takes a king
    Sounds heard = heardDuring([&] { dragTo(king, king->node()); });
    // Counts one name instead of comparing the whole list, so other sounds, such as the pick-up,
    // may surround the refusal.
    EXPECT_EQ(std::count(heard.begin(), heard.end(), std::string(kSoundRefused)), 1) << ::testing::PrintToString(heard);
    EXPECT_EQ(king->actualParent, &pile("reserve1"));
}

TEST_F(SoloTableSoundsTest, AFaultIsCalledOnceAndClosingItPassesTheTurn) {
    lay("reserve1", 1, H, 4);
    lay("slotRightSA", 1, H, 3);  // the reserve's five of hearts could go up
    Card* nine = lay("hand1", 1, S, 8);
    // Playing the nine to a free slot while the five is owed to the four of hearts is the fault.
    Sounds heard = heardDuring([&] { dropOn(nine, &pile("extraLeftA")); });
    EXPECT_EQ(std::count(heard.begin(), heard.end(), std::string(kSoundFault)), 1) << ::testing::PrintToString(heard);
    EXPECT_EQ(heardDuring([&] { gm()._showQuandel(false); }), (Sounds{kSoundTurnPassed, kSoundPutDown}));
}

TEST_F(TableSoundsTest, TheLastCardWinsWithOneWinSound) {
    lay("slotRightSB", 1, C, 1);
    // Player 1's sole card: the three goes on the two of clubs and leaves all of that player's
    // piles empty.
    Card* last = lay("reserve1", 1, C, 2);
    Sounds heard = heardDuring([&] { dropOn(last, topCard(pile("slotRightSB"))->node()); });
    EXPECT_EQ(std::count(heard.begin(), heard.end(), std::string(kSoundWin)), 1) << ::testing::PrintToString(heard);
    EXPECT_EQ(gm().winner, 1);
}

TEST_F(TableSoundsTest, NothingIsHeardWithTheSoundSwitchOff) {
    store().setInt("AllowSounds", 0);
    Card* five = lay("reserve1", 1, H, 4);
    lay("hand1", 1, S, 8, false);
    lay("slotRightSA", 2, C, 1);
    EXPECT_EQ(heardDuring([&] {
        dragTo(five, &pile("slotRightSA"));
        dragTo(five, &pile("extraLeftA"));
        gm().passPlayer1->click();
    }),
              Sounds{});
    store().setInt("AllowSounds", 1);
    frames(1);
    // The pass above gave player 2 the turn, so that player's button is clicked, and the card
    // turned is the one the fixture laid in hand2.
    EXPECT_EQ(heardDuring([&] { gm().passPlayer2->interactable = true, gm().passPlayer2->click(); }),
              (Sounds{kSoundTurn, kSoundTurnPassed, kSoundPutDown}))
        << "heard again once switched back on";
}

TEST_F(TableSoundsTest, SwitchingSoundsOffSilencesWhatIsPlaying) {
    // Compared as a difference, because the setup may already have stopped sounds.
    const int before = rec.stops;
    store().setInt("AllowSounds", 0);
    frames(1);
    EXPECT_EQ(rec.stops, before + 1);
}

TEST_F(TableSoundsTest, ADealAndARestoreAreSilent) {
    store().setInt("hasSaveNew0", 0);
    eng->loadScene("gameScene");
    frames(70);
    // The record has not been cleared since the fixture installed it, so a sound from the setup
    // would fail here too.
    EXPECT_EQ(rec.played, Sounds{}) << "the deal";
    frames(2);
    store().setInt("LoadSolo", 0);
    ASSERT_EQ(store().getInt("hasSaveNew0", 0), 0);
    gm().passPlayer1->click();  // saves the dealt duel
    frames(12);
    // Drops the sounds of the pass, which would otherwise be taken for sounds of the restore.
    rec.played.clear();
    eng->loadScene("gameScene");
    frames(5);
    EXPECT_EQ(rec.played, Sounds{}) << "the restore";
}

// The record's keys are a file format: games saved by earlier versions are
// stored under exactly these texts.
#include <gtest/gtest.h>

#include "savegame/RecordKeys.h"

using namespace savegame::keys;

// The numbers follow the field name without separators, slot last, so W2cardValue10 is position 1
// in slot 0 and W2cardValue101 is position 10 in slot 1. Middle piles put their pile number before
// the position: pile 2, position 11, slot 1 gives 2111.
TEST(RecordKeys, EveryShapeSpelledAsStored) {
    struct {
        std::string built;
        const char* stored;
    } cases[] = {
        {slotKey(kTurnNo, 1), "turnNo1"},
        {slotKey(kHasSaveNew, 0), "hasSaveNew0"},
        {slotKey(kPanelQuandel, 1), "panel_quandel1"},
        {slotKey(kLastTimeWhenSaved, 0), "LastTimeWhenSaved0"},
        {playerCountKey(kHand1, 0), "hand10"},
        {playerCountKey(kReserve2, 1), "reserve21"},
        {playerCardKey(kHand1, Field::cardValue, 12, 0), "H1cardValue120"},
        {playerCardKey(kWaste2, Field::cardValue, 1, 0), "W2cardValue10"},
        {playerCardKey(kWaste2, Field::cardValue, 10, 1), "W2cardValue101"},
        {playerCardKey(kReserve1, Field::Interactable, 3, 1), "R1Interactable31"},
        {middleCountKey(Middle::Aces, 3, 1), "slotsAces31"},
        {middleCountKey(Middle::Extra, 7, 0), "slotsExtra70"},
        {middleCardKey(Middle::Aces, Field::cardSuit, 3, 0, 1), "AcardSuit301"},
        {middleCardKey(Middle::Aces, Field::Collide, 0, 0, 0), "ACollide000"},
        {middleCardKey(Middle::Aces, Field::Collide, 1, 0, 0), "ACollide100"},
        {middleCardKey(Middle::Extra, Field::Collide, 6, 4, 0), "ECollide640"},
        {middleCardKey(Middle::Extra, Field::playerNo, 2, 11, 1), "EplayerNo2111"},
        {kFewestMovesTempSaved, "FewestMovesTempSaved"},
        {kTimePlayedTemp, "TimePlayedTemp"},
    };
    // Since built is a std::string, this compares text, not pointers, and a failure prints both
    // keys.
    for (auto& c : cases) EXPECT_EQ(c.built, c.stored);
}

// Six prefixes times six fields give 36 player keys, and two kinds times six fields add 12.
TEST(RecordKeys, FortyEightCardKeyTextsFromSixPrefixesTwoKindsAndSixFields) {
    // The order matters: p is both the index here and the pile number passed on, so H2 must be
    // pile 3.
    const char* prefixes[] = {"H1", "W1", "R1", "H2", "W2", "R2"};
    const char* fields[] = {"cardValue", "cardSuit", "cardRank", "playerNo", "Collide", "Interactable"};
    for (int p = 0; p < kPlayerPileCount; ++p)
        for (int f = 0; f < 6; ++f)
            EXPECT_EQ(playerCardKey(p, kCardFields[f], 1, 0), std::string(prefixes[p]) + fields[f] + "10");
    for (int f = 0; f < 6; ++f) {
        // The three zeros are pile, position and slot; only the letter and the field vary.
        EXPECT_EQ(middleCardKey(Middle::Aces, kCardFields[f], 0, 0, 0), std::string("A") + fields[f] + "000");
        EXPECT_EQ(middleCardKey(Middle::Extra, kCardFields[f], 0, 0, 0), std::string("E") + fields[f] + "000");
    }
}

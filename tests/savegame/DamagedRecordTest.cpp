// A record damaged outside the program is checked before anything is built:
// one log line names the first bad key, the slot's flag is cleared and a new
// game of the slot's mode is dealt.
#include <functional>
#include <map>
#include <variant>

#include "SaveFixture.h"

using namespace table;

namespace {

struct Damage {
    const char* what;
    std::function<void(engine::KeyValueStore&)> apply;
    const char* namedInLog;  // the key (or text) the log line must name
};

constexpr const char* kFields[] = {"cardValue", "cardSuit", "cardRank", "playerNo", "Collide", "Interactable"};

// Copies the six fields of one stored card to another place; "#" in a
// pattern stands for the field text ("H1#20": position 2 of hand 1, slot 0).
void copyCard(engine::KeyValueStore& s, const std::string& from, const std::string& to) {
    for (const char* f : kFields) {
        std::string fromKey = from.substr(0, from.find('#')) + f + from.substr(from.find('#') + 1);
        std::string toKey = to.substr(0, to.find('#')) + f + to.substr(to.find('#') + 1);
        s.setInt(toKey, s.getInt(fromKey, 0));
    }
}

// Takes a card other than an ace out of hand 1 (its place filled by the
// hand's top card) and lays it alone on foundation 0.
void moveNonAceOfHand1OntoFoundation0(engine::KeyValueStore& s) {
    const int top = s.getInt("hand10", 0) - 1;
    int pos = 1;
    while (s.getInt("H1cardValue" + std::to_string(pos) + "0", 0) == 0) ++pos;
    copyCard(s, "H1#" + std::to_string(pos) + "0", "A#000");
    copyCard(s, "H1#" + std::to_string(top) + "0", "H1#" + std::to_string(pos) + "0");
    s.setInt("hand10", top);
    s.setInt("slotsAces00", 1);
}

}  // namespace

class DamagedDuel : public SaveFixture {
protected:
    DamagedDuel() {
        gm()._skipTurn(false);  // a game in progress: waste 1 holds a card, player 2 is on turn
        frames(10);
        original_ = store().all();
    }

    // Puts the valid record back and flags it, as before each damage.
    void restoreRecord() {
        for (auto& [key, value] : original_) {
            if (auto* i = std::get_if<int32_t>(&value)) store().setInt(key, *i);
            if (auto* f = std::get_if<float>(&value)) store().setFloat(key, *f);
            if (auto* t = std::get_if<std::string>(&value)) store().setString(key, *t);
        }
        store().setInt("hasSaveNew0", 1);
    }

    std::map<std::string, engine::StoreValue> original_;
};

TEST_F(DamagedDuel, EachDamageIsNamedAndReplacedByANewDuel) {
    const Damage cases[] = {
        {"value out of range", [](auto& s) { s.setInt("W1cardValue10", 13); }, "W1cardValue10"},
        {"negative value", [](auto& s) { s.setInt("R2cardValue50", -1); }, "R2cardValue50"},
        {"suit out of range", [](auto& s) { s.setInt("R2cardSuit50", 4); }, "R2cardSuit50"},
        {"rank not the value", [](auto& s) { s.setInt("H2cardRank70", s.getInt("H2cardValue70") == 3 ? 4 : 3); }, "H2cardRank70"},
        {"owner out of range", [](auto& s) { s.setInt("EplayerNo000", 3); }, "EplayerNo000"},
        {"card doubled", [](auto& s) { copyCard(s, "H1#10", "H1#20"); }, "H1cardValue20: a second"},
        {"card missing", [](auto& s) { s.setInt("reserve10", s.getInt("reserve10") - 1); }, "no key holds the"},
        {"count too large", [](auto& s) { s.setInt("hand10", 500); }, "hand10"},
        {"negative count", [](auto& s) { s.setInt("slotsAces20", -1); }, "slotsAces20"},
        {"count beyond the stored cards", [](auto& s) { s.setInt("slotsExtra30", 2); }, "EplayerNo310"},
        {"foundation not from the ace", [](auto& s) { moveNonAceOfHand1OntoFoundation0(s); }, "AcardValue000"},
        {"nobody on turn", [](auto& s) { s.setInt("playerNo0", 0); }, "playerNo0"},
        {"turn number 0", [](auto& s) { s.setInt("turnNo0", 0); }, "turnNo0"},
        {"turn number beyond any game", [](auto& s) { s.setInt("turnNo0", 2147483647); }, "turnNo0"},
        {"negative clock", [](auto& s) { s.setFloat("timeSpentIngame0", -5.0f); }, "timeSpentIngame0"},
        {"clock beyond any game", [](auto& s) { s.setFloat("timeSpentIngame0", 2.0e9f); }, "timeSpentIngame0"},
        {"a solo game in the duel slot", [](auto& s) { s.setInt("isSolo0", 1); }, "isSolo0"},
    };
    for (const Damage& d : cases) {
        SCOPED_TRACE(d.what);
        restoreRecord();
        d.apply(store());
        reopenTable(false);
        ASSERT_EQ(linesEqual("Load 0"), 1);
        ASSERT_EQ(linesWith("is damaged"), 1);
        EXPECT_EQ(linesWith(d.namedInLog), 1);
        EXPECT_EQ(intAt("hasSaveNew0"), 0);
        EXPECT_FALSE(gm().isSolo);
        frames(70);
        EXPECT_EQ(cardsOnTable(view()), 104u);
        EXPECT_EQ(cardCount(pile("reserve1")), 13) << "a new deal";
        EXPECT_EQ(gm().playerNo, 1);
    }
}

TEST_F(SoloSaveFixture, DamagedSoloSlotDealsANewSoloGameAndLeavesTheDuelAlone) {
    save();
    store().setInt("hasSaveNew0", 1);
    store().setInt("hand11", 0);
    reopenTable(true);
    EXPECT_EQ(linesWith("Save slot 1 is damaged (no key holds the"), 1);
    EXPECT_EQ(intAt("hasSaveNew1"), 0);
    EXPECT_EQ(intAt("hasSaveNew0"), 1);
    EXPECT_TRUE(gm().isSolo);
    EXPECT_FALSE(gm().skipBtnP2->activeSelf()) << "the solo table's controls";
    frames(70);
    EXPECT_EQ(cardCount(pile("hand1")), 35);
}

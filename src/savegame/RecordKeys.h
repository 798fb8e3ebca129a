#pragma once
// The key layout of the saved-game record, defined here and nowhere else.
// Games saved by earlier versions of the program are stored under exactly
// these keys, so treat this file as a file format: a changed text or shape
// makes every stored game unreadable.
//
// A key is fixed text followed by decimal integers, with no separator, sign
// or leading zero. The slot digit (1 for the solo game, 0 for the duel) is
// always one digit and always last, and a middle pile's index is one digit,
// so a position may take as many digits as it needs:
//   slot key            text, slot                          turnNo1
//   player-pile card    prefix, field, position, slot       H1cardValue120
//   middle-pile card    kind, field, pile, position, slot   AcardSuit301
#include <string>
#include <string_view>

namespace savegame::keys {

inline constexpr int kSoloSlot = 1;
inline constexpr int kDuelSlot = 0;
inline constexpr int kMatchSlot = 2;  // a match against another device

// Slot key texts (each followed by the slot digit).
inline constexpr const char* kNoQuandel1 = "noQuandel1";
inline constexpr const char* kNoQuandel2 = "noQuandel2";
inline constexpr const char* kIsSolo = "isSolo";
inline constexpr const char* kPanelQuandel = "panel_quandel";
inline constexpr const char* kPlayerNo = "playerNo";
inline constexpr const char* kTurnNo = "turnNo";
inline constexpr const char* kPassPlayer1 = "passPlayer1";
inline constexpr const char* kPassPlayer2 = "passPlayer2";
inline constexpr const char* kQuandelPlayer1 = "quandelPlayer1";
inline constexpr const char* kQuandelPlayer2 = "quandelPlayer2";
inline constexpr const char* kTimeSpentIngame = "timeSpentIngame";
inline constexpr const char* kCanSayQuandel1 = "canSayQuandel1";
inline constexpr const char* kCanSayQuandel2 = "canSayQuandel2";
inline constexpr const char* kLastPos = "lastPos";
inline constexpr const char* kLastTimeWhenSaved = "LastTimeWhenSaved";
inline constexpr const char* kHasSaveNew = "hasSaveNew";

// Keys without a slot digit, shared by both slots.
inline constexpr const char* kFewestMovesTempSaved = "FewestMovesTempSaved";
inline constexpr const char* kTimePlayedTemp = "TimePlayedTemp";

// The six fields every stored card has, in the order they are written.
enum class Field { cardValue, cardSuit, cardRank, playerNo, Collide, Interactable };
inline constexpr Field kCardFields[6] = {Field::cardValue, Field::cardSuit, Field::cardRank,
                                         Field::playerNo,  Field::Collide,  Field::Interactable};
const char* fieldText(Field field);

// The player piles in record order. `name` is the pile's object name and its
// count key text; position 0 is the count label, cards are at 1 .. count-1.
struct PlayerPile {
    const char* name;
    const char* prefix;
};
inline constexpr int kPlayerPileCount = 6;
inline constexpr PlayerPile kPlayerPiles[kPlayerPileCount] = {
    {"hand1", "H1"}, {"waste1", "W1"}, {"reserve1", "R1"}, {"hand2", "H2"}, {"waste2", "W2"}, {"reserve2", "R2"}};
inline constexpr int kHand1 = 0, kWaste1 = 1, kReserve1 = 2, kHand2 = 3, kWaste2 = 4, kReserve2 = 5;

// The two kinds of middle pile, eight of each (index 0 to 7); they hold
// cards only, at positions 0 .. count-1.
enum class Middle { Aces, Extra };
inline constexpr int kMiddlePileCount = 8;
const char* middlePrefix(Middle kind);     // "A", "E"
const char* middleCountText(Middle kind);  // "slotsAces", "slotsExtra"

// Keys as strings.
std::string slotKey(std::string_view text, int slot);
std::string playerCountKey(int pile, int slot);
std::string playerCardKey(int pile, Field field, int position, int slot);
std::string middleCountKey(Middle kind, int pile, int slot);
std::string middleCardKey(Middle kind, Field field, int pile, int position, int slot);

// The same keys written into `out` (its old content replaced), so a caller
// writing hundreds of keys reuses one buffer instead of allocating each.
void slotKeyInto(std::string& out, std::string_view text, int slot);
void playerCountKeyInto(std::string& out, int pile, int slot);
void playerCardKeyInto(std::string& out, int pile, Field field, int position, int slot);
void middleCountKeyInto(std::string& out, Middle kind, int pile, int slot);
void middleCardKeyInto(std::string& out, Middle kind, Field field, int pile, int position, int slot);

}  // namespace savegame::keys

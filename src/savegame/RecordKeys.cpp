/*
 * Spells the keys of the saved-game record by appending decimal numbers to fixed text. The work is
 * done in the functions that write into a caller's buffer; those that return a string wrap them
 * through build(), so each key shape is spelled in one place.
 */
#include "savegame/RecordKeys.h"

#include <charconv>

namespace savegame::keys {

namespace {

void appendNumber(std::string& out, int n) {
    char digits[12];
    // Twelve characters hold the longest 32-bit int, 11 with its sign, so the conversion cannot
    // fail and ec is not looked at. to_chars writes no terminator, hence the append up to `end`.
    auto [end, ec] = std::to_chars(digits, digits + sizeof digits, n);
    out.append(digits, end);
}

template <class Fill>
std::string build(Fill fill) {
    std::string key;
    fill(key);
    return key;
}

}  // namespace

const char* fieldText(Field field) {
    switch (field) {
        case Field::cardValue: return "cardValue";
        case Field::cardSuit: return "cardSuit";
        case Field::cardRank: return "cardRank";
        case Field::playerNo: return "playerNo";
        case Field::Collide: return "Collide";
        case Field::Interactable: return "Interactable";
    }
    return "";
}

const char* middlePrefix(Middle kind) { return kind == Middle::Aces ? "A" : "E"; }
const char* middleCountText(Middle kind) { return kind == Middle::Aces ? "slotsAces" : "slotsExtra"; }

void slotKeyInto(std::string& out, std::string_view text, int slot) {
    out.assign(text);
    appendNumber(out, slot);
}

// The name's own digit and the slot digit stand side by side: hand2 in slot 0 gives "hand20".
// `pile` indexes kPlayerPiles directly and must be 0 to 5.
void playerCountKeyInto(std::string& out, int pile, int slot) { slotKeyInto(out, kPlayerPiles[pile].name, slot); }

void playerCardKeyInto(std::string& out, int pile, Field field, int position, int slot) {
    out.assign(kPlayerPiles[pile].prefix);
    out.append(fieldText(field));
    appendNumber(out, position);
    appendNumber(out, slot);
}

void middleCountKeyInto(std::string& out, Middle kind, int pile, int slot) {
    out.assign(middleCountText(kind));
    appendNumber(out, pile);
    appendNumber(out, slot);
}

// The order of the appends is the format: the rank of an Extra card in pile 5, position 10, slot 0
// is under "EcardRank5100".
void middleCardKeyInto(std::string& out, Middle kind, Field field, int pile, int position, int slot) {
    out.assign(middlePrefix(kind));
    out.append(fieldText(field));
    appendNumber(out, pile);
    appendNumber(out, position);
    appendNumber(out, slot);
}

std::string slotKey(std::string_view text, int slot) {
    return build([&](std::string& k) { slotKeyInto(k, text, slot); });
}

std::string playerCountKey(int pile, int slot) {
    return build([&](std::string& k) { playerCountKeyInto(k, pile, slot); });
}

std::string playerCardKey(int pile, Field field, int position, int slot) {
    return build([&](std::string& k) { playerCardKeyInto(k, pile, field, position, slot); });
}

std::string middleCountKey(Middle kind, int pile, int slot) {
    return build([&](std::string& k) { middleCountKeyInto(k, kind, pile, slot); });
}

std::string middleCardKey(Middle kind, Field field, int pile, int position, int slot) {
    return build([&](std::string& k) { middleCardKeyInto(k, kind, field, pile, position, slot); });
}

}  // namespace savegame::keys

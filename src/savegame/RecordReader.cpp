/*
 * Rebuilds a table from stored values, one key at a time. readRecord makes a Reader for the slot,
 * which spells each key into one shared buffer, key_, and looks it up before the next key
 * overwrites it. Nothing is reported when a key is missing or a number is out of range: flags and
 * numbers fall back to defaults, and pile counts are clamped.
 */
#include "savegame/RecordReader.h"

#include <algorithm>

#include "engine/store/KeyValueStore.h"

namespace savegame {

namespace {

using keys::Field;
using keys::Middle;

class Reader {
public:
    Reader(const engine::KeyValueStore& store, int slot) : store_(store), slot_(slot) {}

    bool slotFlag(const char* text) {
        keys::slotKeyInto(key_, text, slot_);
        return storedFlag(store_, key_);
    }
    int32_t slotInt(const char* text) {
        keys::slotKeyInto(key_, text, slot_);
        return store_.getInt(key_, 0);
    }
    float slotFloat(const char* text) {
        keys::slotKeyInto(key_, text, slot_);
        return store_.getFloat(key_, 0.0f);
    }
    // Asks hasKey first, so that a missing key gives an empty optional while a stored empty string
    // stays a string.
    std::optional<std::string> slotString(const char* text) {
        keys::slotKeyInto(key_, text, slot_);
        if (!store_.hasKey(key_)) return std::nullopt;
        return store_.getString(key_, "");
    }

    void playerPile(int pile, SavedPile& out) {
        keys::playerCountKeyInto(key_, pile, slot_);
        // A stored 500 becomes 105, the label and cards at positions 1 to 104; a negative count
        // becomes 0 and gives an empty pile.
        int count = std::clamp(store_.getInt(key_, 0), 0, kCardsOnTable + 1);
        out.clear();
        for (int pos = 1; pos < count; ++pos)
            out.push_back(card([&](Field f) { keys::playerCardKeyInto(key_, pile, f, pos, slot_); }));
    }

    void middlePile(Middle kind, int pile, SavedPile& out) {
        keys::middleCountKeyInto(key_, kind, pile, slot_);
        // No label here, so the limit is 104, for positions 0 to 103.
        int count = std::clamp(store_.getInt(key_, 0), 0, kCardsOnTable);
        out.clear();
        for (int pos = 0; pos < count; ++pos)
            out.push_back(card([&](Field f) { keys::middleCardKeyInto(key_, kind, f, pile, pos, slot_); }));
    }

private:
    // keyOf returns nothing: it leaves the key of the given field in key_, where read() picks it
    // up, so both must use that same buffer.
    template <class KeyOf>
    SavedCard card(KeyOf keyOf) {
        SavedCard c;
        auto read = [&](Field f, int32_t fallback) {
            keyOf(f);
            return store_.getInt(key_, fallback);
        };
        c.cardValue = read(Field::cardValue, 0);
        c.cardSuit = read(Field::cardSuit, 0);
        c.cardRank = read(Field::cardRank, 0);
        c.playerNo = read(Field::playerNo, 0);
        // Only a stored 1 counts as on. The fallbacks differ: a card without these two keys
        // collides but is not interactable.
        c.collide = read(Field::Collide, 1) == 1;
        c.interactable = read(Field::Interactable, 0) == 1;
        return c;
    }

    const engine::KeyValueStore& store_;
    int slot_;
    std::string key_;
};

}  // namespace

bool storedFlag(const engine::KeyValueStore& store, const std::string& key, int32_t fallback) {
    return store.getInt(key, fallback) == 1;
}

SavedTable readRecord(const engine::KeyValueStore& store, int slot) {
    Reader r(store, slot);
    SavedTable t;
    t.noQuandel1 = r.slotFlag(keys::kNoQuandel1);
    t.noQuandel2 = r.slotFlag(keys::kNoQuandel2);
    t.isSolo = r.slotFlag(keys::kIsSolo);
    t.panelQuandel = r.slotFlag(keys::kPanelQuandel);
    for (int p = 0; p < keys::kPlayerPileCount; ++p) r.playerPile(p, t.playerPiles[static_cast<std::size_t>(p)]);
    for (Middle kind : {Middle::Aces, Middle::Extra})
        for (int p = 0; p < keys::kMiddlePileCount; ++p) r.middlePile(kind, p, t.middle(kind)[static_cast<std::size_t>(p)]);
    t.playerNo = r.slotInt(keys::kPlayerNo);
    t.turnNo = r.slotInt(keys::kTurnNo);
    t.passPlayer1 = r.slotFlag(keys::kPassPlayer1);
    t.passPlayer2 = r.slotFlag(keys::kPassPlayer2);
    t.quandelPlayer1 = r.slotFlag(keys::kQuandelPlayer1);
    t.quandelPlayer2 = r.slotFlag(keys::kQuandelPlayer2);
    t.timeSpentIngame = r.slotFloat(keys::kTimeSpentIngame);
    t.canSayQuandel1 = r.slotFlag(keys::kCanSayQuandel1);
    t.canSayQuandel2 = r.slotFlag(keys::kCanSayQuandel2);
    t.lastPos = r.slotString(keys::kLastPos);
    return t;
}

}  // namespace savegame

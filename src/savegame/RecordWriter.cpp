/*
 * Stores a table as integers, a float and a string under the record's keys. writeRecord passes the
 * fields one by one to a Writer, which spells slot and count keys in its own buffer but takes card
 * keys from a cache that lives as long as the program. Values are written as given, with no range
 * check. Card keys beyond the end of a pile that has become shorter stay in the store; the count
 * written with each pile keeps a reader from them.
 */
#include "savegame/RecordWriter.h"

#include <array>
#include <string>
#include <vector>

#include "engine/store/KeyValueStore.h"

namespace savegame {

namespace {

using keys::Field;
using keys::Middle;

int32_t flag(bool on) { return on ? 1 : 0; }

int32_t fieldOf(const SavedCard& c, Field f) {
    switch (f) {
        case Field::cardValue: return c.cardValue;
        case Field::cardSuit: return c.cardSuit;
        case Field::cardRank: return c.cardRank;
        case Field::playerNo: return c.playerNo;
        case Field::Collide: return flag(c.collide);
        case Field::Interactable: return flag(c.interactable);
    }
    return 0;
}

// The six keys of the card at one position of one pile.
using CardKeys = std::array<std::string, 6>;

// The card keys a save writes, spelled once and kept: a save writes 664 keys
// with a full table, and spelling each again costs as much as storing it.
// Indexed by slot, then pile (the six player piles, then the eight
// foundations, then the eight extra slots), then position.
class CardKeyCache {
public:
    // Fills the six keys in kCardFields order, which Writer::card() relies on to pair key and
    // value by index.
    const CardKeys& player(int slot, int pile, int position) {
        return at(slot, pile, position, [&](CardKeys& k, int pos) {
            for (std::size_t f = 0; f < k.size(); ++f) keys::playerCardKeyInto(k[f], pile, keys::kCardFields[f], pos, slot);
        });
    }
    const CardKeys& middle(int slot, Middle kind, int pile, int position) {
        // Rows 0 to 5 are the player piles, 6 to 13 the foundations and 14 to 21 the extra slots:
        // extra pile 2 gets 6 + 8 + 2 = 16.
        const int row = keys::kPlayerPileCount + (kind == Middle::Aces ? 0 : keys::kMiddlePileCount) + pile;
        return at(slot, row, position, [&](CardKeys& k, int pos) {
            for (std::size_t f = 0; f < k.size(); ++f) keys::middleCardKeyInto(k[f], kind, keys::kCardFields[f], pile, pos, slot);
        });
    }

private:
    template <class Spell>
    const CardKeys& at(int slot, int row, int position, Spell spell) {
        auto& column = rows_[static_cast<std::size_t>(slot & 1)][static_cast<std::size_t>(row)];
        // Spells every position up to the one asked for: position 3 in an empty column adds 0, 1,
        // 2 and 3. The new entry goes in at the back first, so its position is the size less one.
        while (column.size() <= static_cast<std::size_t>(position)) {
            column.emplace_back();
            spell(column.back(), static_cast<int>(column.size()) - 1);
        }
        // This refers into a vector: a later call that grows the column may move its entries, so
        // use the keys before asking for the next ones.
        return column[static_cast<std::size_t>(position)];
    }

    std::array<std::array<std::vector<CardKeys>, keys::kPlayerPileCount + 2 * keys::kMiddlePileCount>, 2> rows_;
};

// One cache for all saves, built at the first call. It has no lock, so two threads must not write
// records at the same time.
CardKeyCache& cardKeys() {
    static CardKeyCache cache;
    return cache;
}

class Writer {
public:
    Writer(engine::KeyValueStore& store, int slot) : store_(store), slot_(slot) {}

    void slotInt(const char* text, int32_t value) {
        keys::slotKeyInto(key_, text, slot_);
        store_.setInt(key_, value);
    }
    void slotFlag(const char* text, bool on) { slotInt(text, flag(on)); }
    void slotFloat(const char* text, float value) {
        keys::slotKeyInto(key_, text, slot_);
        store_.setFloat(key_, value);
    }

    // Three cards store a count of 4 and go to positions 1 to 3; an empty pile stores 1.
    void playerPile(int pile, const SavedPile& cards) {
        keys::playerCountKeyInto(key_, pile, slot_);
        store_.setInt(key_, static_cast<int32_t>(cards.size()) + 1);  // the count label is an element
        for (std::size_t i = 0; i < cards.size(); ++i)
            card(cardKeys().player(slot_, pile, static_cast<int>(i) + 1), cards[i]);
    }

    void middlePiles(Middle kind, const std::array<SavedPile, keys::kMiddlePileCount>& piles) {
        for (int p = 0; p < keys::kMiddlePileCount; ++p) {
            keys::middleCountKeyInto(key_, kind, p, slot_);
            store_.setInt(key_, static_cast<int32_t>(piles[static_cast<std::size_t>(p)].size()));
        }
        for (int p = 0; p < keys::kMiddlePileCount; ++p) {
            const SavedPile& cards = piles[static_cast<std::size_t>(p)];
            for (std::size_t i = 0; i < cards.size(); ++i)
                card(cardKeys().middle(slot_, kind, p, static_cast<int>(i)), cards[i]);
        }
    }

    // With no name the key is deleted, since a name left by an earlier save would otherwise be
    // read back as part of this one.
    void lastPos(const std::optional<std::string>& pileName) {
        keys::slotKeyInto(key_, keys::kLastPos, slot_);
        if (pileName)
            store_.setString(key_, *pileName);
        else
            store_.deleteKey(key_);
    }

private:
    // Index f picks both the key and the field, so the cache and this loop must go through
    // kCardFields in the same order.
    void card(const CardKeys& k, const SavedCard& c) {
        for (std::size_t f = 0; f < k.size(); ++f) store_.setInt(k[f], fieldOf(c, keys::kCardFields[f]));
    }

    engine::KeyValueStore& store_;
    int slot_;
    std::string key_;
};

}  // namespace

void writeRecord(engine::KeyValueStore& store, int slot, const SavedTable& t) {
    Writer w(store, slot);
    w.slotFlag(keys::kNoQuandel1, t.noQuandel1);
    w.slotFlag(keys::kNoQuandel2, t.noQuandel2);
    w.slotFlag(keys::kIsSolo, t.isSolo);
    w.slotFlag(keys::kPanelQuandel, t.panelQuandel);
    for (int p = 0; p < keys::kPlayerPileCount; ++p) w.playerPile(p, t.playerPiles[static_cast<std::size_t>(p)]);
    w.middlePiles(Middle::Aces, t.slotsAces);
    w.middlePiles(Middle::Extra, t.slotsExtra);
    w.slotInt(keys::kPlayerNo, t.playerNo);
    w.slotInt(keys::kTurnNo, t.turnNo);
    w.slotFlag(keys::kPassPlayer1, t.passPlayer1);
    w.slotFlag(keys::kPassPlayer2, t.passPlayer2);
    w.slotFlag(keys::kQuandelPlayer1, t.quandelPlayer1);
    w.slotFlag(keys::kQuandelPlayer2, t.quandelPlayer2);
    w.slotFloat(keys::kTimeSpentIngame, t.timeSpentIngame);
    w.slotFlag(keys::kCanSayQuandel1, t.canSayQuandel1);
    w.slotFlag(keys::kCanSayQuandel2, t.canSayQuandel2);
    w.lastPos(t.lastPos);
}

}  // namespace savegame

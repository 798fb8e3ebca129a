#include "savegame/RecordWriter.h"

#include <string>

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

// One key buffer for the whole record: a save writes 664 keys with a full
// table and should not allocate for each of them.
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

    void playerPile(int pile, const SavedPile& cards) {
        keys::playerCountKeyInto(key_, pile, slot_);
        store_.setInt(key_, static_cast<int32_t>(cards.size()) + 1);  // the count label is an element
        for (std::size_t i = 0; i < cards.size(); ++i)
            for (Field f : keys::kCardFields) {
                keys::playerCardKeyInto(key_, pile, f, static_cast<int>(i) + 1, slot_);
                store_.setInt(key_, fieldOf(cards[i], f));
            }
    }

    void middlePiles(Middle kind, const std::array<SavedPile, keys::kMiddlePileCount>& piles) {
        for (int p = 0; p < keys::kMiddlePileCount; ++p) {
            keys::middleCountKeyInto(key_, kind, p, slot_);
            store_.setInt(key_, static_cast<int32_t>(piles[static_cast<std::size_t>(p)].size()));
        }
        for (int p = 0; p < keys::kMiddlePileCount; ++p) {
            const SavedPile& cards = piles[static_cast<std::size_t>(p)];
            for (std::size_t i = 0; i < cards.size(); ++i)
                for (Field f : keys::kCardFields) {
                    keys::middleCardKeyInto(key_, kind, f, p, static_cast<int>(i), slot_);
                    store_.setInt(key_, fieldOf(cards[i], f));
                }
        }
    }

    void lastPos(const std::optional<std::string>& pileName) {
        keys::slotKeyInto(key_, keys::kLastPos, slot_);
        if (pileName)
            store_.setString(key_, *pileName);
        else
            store_.deleteKey(key_);
    }

private:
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

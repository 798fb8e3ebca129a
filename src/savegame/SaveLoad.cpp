/*
 * Moves a card game between the open table and a numbered slot of the key-value store. A save
 * picks the slot from the table's mode, snapshots the table into the reused scratch_ and writes
 * that out as one record. A load has the record checked for damage first, then reads it and
 * rebuilds the panels, the cards and the turn in that order. Both work on GameManager::instance
 * and only log a line when no table is open. bind has to run before a load, because every restored
 * card is a clone of the template it finds.
 */
#include "savegame/SaveLoad.h"

#include <limits>

#include "engine/Engine.h"
#include "engine/Layout.h"
#include "engine/Log.h"
#include "engine/Ui.h"
#include "savegame/RecordCheck.h"
#include "savegame/RecordReader.h"
#include "savegame/RecordWriter.h"
#include "savegame/TableSnapshot.h"
#include "table/ArrangeCards.h"
#include "table/Card.h"
#include "table/CardArt.h"
#include "table/Counters.h"
#include "table/GameManager.h"
#include "table/Piles.h"
#include "table/TableNames.h"

namespace savegame {

SaveLoad* SaveLoad::instance = nullptr;

namespace {

constexpr const char* kMoveCounter = "FewestMovesTemp";

// The negated test also catches NaN, which fails every comparison, so it gives 0 just as zero and
// negative times do. The upper limit is tested before the cast because converting a double beyond
// int32_t's range is undefined: 12.9 becomes 12, and 3e9 becomes 2147483647.
int32_t wholeSeconds(double seconds) {
    if (!(seconds > 0)) return 0;
    if (seconds >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(seconds);
}

void setInteractable(engine::Button* b, bool on) {
    if (b) b->interactable = on;
}

void setShown(engine::Node* panel, bool shown) {
    if (panel) panel->setActive(shown);
}

}  // namespace

void SaveLoad::awake() { instance = this; }

void SaveLoad::onDestroy() {
    // Another SaveLoad may have awoken before this one goes; the pointer is then the newer one's
    // and has to stay.
    if (instance == this) instance = nullptr;
}

void SaveLoad::bind(engine::Node& canvas) {
    basicCard = &engine::LayoutLoader::require(canvas, "cardTemp", table::kLayoutFile);
    for (int v = 0; v < 13; ++v) {
        cardDiamonds[static_cast<std::size_t>(v)] = table::cardPictureId(0, v);
        cardHearts[static_cast<std::size_t>(v)] = table::cardPictureId(1, v);
        cardClubs[static_cast<std::size_t>(v)] = table::cardPictureId(2, v);
        cardSpades[static_cast<std::size_t>(v)] = table::cardPictureId(3, v);
    }
}

const std::array<std::string, 13>& SaveLoad::facesOf(int suit) const {
    switch (suit) {
        case 0: return cardDiamonds;
        case 1: return cardHearts;
        case 2: return cardClubs;
        default: return cardSpades;
    }
}

void SaveLoad::SaveGame() {
    table::GameManager* gm = table::GameManager::instance;
    if (!gm) {
        engine::logTrace("Save skipped: the card table is not open");
        return;
    }
    auto& store = engine::Engine::get().store();
    engine::logTrace("Save");
    // remote is tested first, so a match goes to its own slot whatever isSolo says; isSolo only
    // decides between the two local slots.
    const int slot = gm->remote ? keys::kMatchSlot : gm->isSolo ? keys::kSoloSlot : keys::kDuelSlot;
    // A match between two devices leaves the counters of the local games alone.
    if (slot != keys::kMatchSlot) {
        // Sets aside the move count as it stands at this save. LoadGame copies it back, so moves
        // made after the save drop out of the count when the game is resumed.
        store.setInt(keys::kFewestMovesTempSaved, table::readCount(store, kMoveCounter, table::kMostMoves));
        countPlayTime(store, slot);
    }
    snapshotTable(*gm, scratch_);
    writeRecord(store, slot, scratch_);
    // A save after the game has been won must not make it resumable again.
    if (!gm->panelShown(gm->panel_winner)) {
        engine::logTrace("Still saved");
        // Raised only once writeRecord has returned. While the winner panel shows, the flag is
        // left as it stands rather than cleared.
        store.setInt(keys::slotKey(keys::kHasSaveNew, slot), 1);
    }
}

// Every save adds the seconds since this slot's last save to the shared
// play-time counter and moves the slot's mark to now.
void SaveLoad::countPlayTime(engine::KeyValueStore& store, int slot) {
    const int32_t now = wholeSeconds(engine::Engine::get().time());
    const std::string mark = keys::slotKey(keys::kLastTimeWhenSaved, slot);
    const int32_t last = store.getInt(mark, 0);
    // Widened to 64 bits so the subtraction cannot overflow, whatever the stored mark holds. With
    // the mark at 100 and the clock at 130, 30 seconds are added and the mark moves to 130, so the
    // next save does not count them again.
    table::addToCount(store, keys::kTimePlayedTemp, int64_t{now} - last, table::kMostSeconds);
    store.setInt(mark, now);
}

void SaveLoad::LoadGame(int solo) {
    table::GameManager* gm = table::GameManager::instance;
    if (!gm) {
        engine::logTrace("Load skipped: the card table is not open");
        return;
    }
    if (solo != keys::kSoloSlot && solo != keys::kDuelSlot && solo != keys::kMatchSlot) {
        engine::logTrace("Load skipped: there is no save slot " + std::to_string(solo));
        return;
    }
    const int slot = solo;
    auto& store = engine::Engine::get().store();
    if (slot != keys::kMatchSlot)
        store.setInt(kMoveCounter, table::readCount(store, keys::kFewestMovesTempSaved, table::kMostMoves));
    engine::logTrace("Load " + std::to_string(slot));
    // Checked before anything on the table is touched, so a slot found damaged leaves no
    // half-restored table behind.
    if (auto damage = findDamage(store, slot)) {
        dealInstead(*gm, slot, *damage);
        return;
    }
    const SavedTable t = readRecord(store, slot);
    restorePanels(*gm, t);
    restoreCards(*gm, t);
    restoreTurn(*gm, t);
    // Runs after the cards and the turn are in place, so the hook meets the complete table. The
    // test reads the values just restored from the record, not those the table had before the
    // load.
    if (gm->playerNo == 2 && gm->isSolo) {
        // The computer's controller may be attached after this one; its hook
        // is looked up now, when every controller of the table exists.
        if (gm->playHook)
            gm->playHook();
        else
            engine::logWarning("The restored game has the computer on turn, but no computer opponent is installed");
    }
}

void SaveLoad::dealInstead(table::GameManager& gm, int slot, const std::string& damage) {
    engine::logWarning("Save slot " + std::to_string(slot) + " is damaged (" + damage + "); a new game is dealt");
    engine::Engine::get().store().setInt(keys::slotKey(keys::kHasSaveNew, slot), 0);
    // The mode is taken from the slot number because the record cannot be relied on here, and it
    // is set before newGame so that the deal finds it. The match slot gives false, as the duel's
    // does.
    gm.isSolo = slot == keys::kSoloSlot;
    gm.newGame();
}

void SaveLoad::restorePanels(table::GameManager& gm, const SavedTable& t) {
    setShown(gm.noQuandel1, t.noQuandel1);
    setShown(gm.noQuandel2, t.noQuandel2);
    gm.isSolo = t.isSolo;
    setShown(gm.panel_quandel, t.panelQuandel);
}

// Cards are only added here, none removed, so the piles must hold no cards when a load begins.
// Piles are filled bottom to top, each new card becoming the top one; a pile the table lacks is
// skipped along with its saved cards.
void SaveLoad::restoreCards(table::GameManager& gm, const SavedTable& t) {
    for (int p = 0; p < keys::kPlayerPileCount; ++p) {
        engine::Node* pile = playerPile(gm, p);
        if (!pile) continue;
        const bool hand = p == keys::kHand1 || p == keys::kHand2;
        // A waste is not playable while its owner's reserve holds a card.
        const int reserve = p == keys::kWaste1 ? keys::kReserve1 : p == keys::kWaste2 ? keys::kReserve2 : -1;
        // Asks the record rather than the reserve's node, so the answer does not depend on whether
        // the reserve has been rebuilt yet. With three cards saved in the first reserve, every
        // card of the first waste is made unplayable; with none, they keep the template's setting.
        const bool blocked = reserve >= 0 && !t.playerPiles[static_cast<std::size_t>(reserve)].empty();
        for (const SavedCard& c : t.playerPiles[static_cast<std::size_t>(p)]) makeCard(gm, c, *pile, !hand, blocked);
    }
    for (std::size_t i = 0; i < gm.slotsAces.size(); ++i)
        if (gm.slotsAces[i])
            for (const SavedCard& c : t.slotsAces[i]) makeCard(gm, c, *gm.slotsAces[i], true, false);
    for (std::size_t i = 0; i < gm.slotsExtra.size(); ++i)
        if (gm.slotsExtra[i])
            for (const SavedCard& c : t.slotsExtra[i]) makeCard(gm, c, *gm.slotsExtra[i], true, false);
}

table::Card* SaveLoad::makeCard(table::GameManager& gm, const SavedCard& saved, engine::Node& pile, bool faceUp,
                                bool blocked) {
    engine::Node::Ptr copy = basicCard->clone();
    copy->setName("card");
    copy->setActive(true);
    table::Card* card = table::cardOf(copy.get());
    if (blocked) card->setInteractable(false);
    card->cardValue = static_cast<table::Value>(saved.cardValue);
    card->cardSuit = static_cast<table::Suit>(saved.cardSuit);
    card->cardRank = saved.cardRank;
    card->playerNo = saved.playerNo;
    card->cardFront = table::cardPictureId(saved.cardSuit, saved.cardValue, saved.playerNo);
    card->cardBack = table::cardBackPictureId(saved.playerNo);
    faceUp ? card->SetFront() : card->SetBack();
    card->setContact(saved.collide);

    // Made where its pile is and hung on it as the new top; an extra slot's
    // card starts at its place in the fan, so the first frame shows the
    // table as it was.
    engine::Node* n = (gm.canvas ? gm.canvas : &pile)->addChild(std::move(copy));
    n->setWorldPosition(pile.worldPosition());
    card->SetBackToParent(&pile);
    // A save made while a card hangs under the canvas finds its pile through actualParent, so the
    // field must name the pile from the start.
    card->actualParent = &pile;
    // Settled before the fan position is worked out, since that takes the card's width from its
    // world rectangle.
    n->setScale(1.0f);
    if (table::isExtraSlot(pile)) {
        float z = 0;
        // The new card is already counted, so its own index is count - 1. As the third card of a
        // "SlotRight" slot with room to spare it has index 2 and lies at x = -40 + 20 * 2 = 0,
        // with z = 2.
        const int count = static_cast<int>(pile.childCount());
        n->setLocalPosition(table::ArrangeCards::fanPosition(pile, count - 1, count, n->worldRect().size.x, &z));
        n->setZ(z);
    }
    return card;
}

void SaveLoad::restoreTurn(table::GameManager& gm, const SavedTable& t) {
    gm.playerNo = t.playerNo;
    gm.turnNo = t.turnNo;
    setInteractable(gm.passPlayer1, t.passPlayer1);
    setInteractable(gm.passPlayer2, t.passPlayer2);
    setInteractable(gm.quandelPlayer1, t.quandelPlayer1);
    setInteractable(gm.quandelPlayer2, t.quandelPlayer2);
    // The game's clock goes on from the seconds played before the save.
    gm.timeSpentIngame = wholeSeconds(t.timeSpentIngame);
    gm.timeCarriedOver = gm.timeSpentIngame;
    gm.canSayQuandel1 = t.canSayQuandel1;
    gm.canSayQuandel2 = t.canSayQuandel2;
    // Cleared first, so a table that already had a last position does not keep it when the record
    // holds none.
    gm.lastPos = nullptr;
    if (t.lastPos) {
        gm.lastPos = gm.pileNamed(*t.lastPos);
        if (!gm.lastPos) engine::logWarning("The saved last position '" + *t.lastPos + "' names no pile; it is left empty");
    }
}

}  // namespace savegame

/*
 * Copies the open table into a plain SavedTable. The piles are read first, each into a freshly
 * emptied list, and the cards found directly under the canvas are appended afterwards. playerPile
 * also serves the restore, so both directions agree on which node an index stands for.
 */
#include "savegame/TableSnapshot.h"

#include "engine/Ui.h"
#include "table/Card.h"
#include "table/GameManager.h"
#include "table/Piles.h"

namespace savegame {

namespace {

SavedCard savedCard(const table::Card& c) {
    SavedCard s;
    s.cardValue = static_cast<int32_t>(c.cardValue);
    s.cardSuit = static_cast<int32_t>(c.cardSuit);
    s.cardRank = c.cardRank;
    s.playerNo = c.playerNo;
    s.collide = c.contactOn();
    s.interactable = c.interactable();
    return s;
}

void readPile(const engine::Node* pile, SavedPile& out) {
    // Emptied before the null test, so a pile the table lacks is recorded as empty and not with
    // the previous save's cards.
    out.clear();
    if (!pile) return;
    // Entries are numbered by card, not by child: if the first card is child 1, it becomes entry
    // 0. Children that carry no Card are passed over.
    for (std::size_t i = static_cast<std::size_t>(table::firstCardIndex(*pile)); i < pile->childCount(); ++i)
        if (const table::Card* c = table::cardOf(pile->child(i))) out.push_back(savedCard(*c));
}

// The record's list for one of the table's 22 piles.
SavedPile* listOf(const table::GameManager& gm, const engine::Node* pile, SavedTable& t) {
    // The pile must not be null: a player pile the table lacks is null too and would match it. The
    // caller rules this out by testing actualParent first.
    for (int p = 0; p < keys::kPlayerPileCount; ++p)
        if (playerPile(gm, p) == pile) return &t.playerPiles[static_cast<std::size_t>(p)];
    for (std::size_t i = 0; i < gm.slotsAces.size(); ++i)
        if (gm.slotsAces[i] == pile) return &t.slotsAces[i];
    for (std::size_t i = 0; i < gm.slotsExtra.size(); ++i)
        if (gm.slotsExtra[i] == pile) return &t.slotsExtra[i];
    return nullptr;
}

// Has to run after the piles have been read, because readPile empties the lists. A pile of five
// with one card on its way to it is recorded as six, the moving card last. Only direct children of
// the canvas are looked at, so a card lying in a pile is not recorded twice.
void addCardsBetweenPiles(const table::GameManager& gm, SavedTable& t) {
    if (!gm.canvas) return;
    for (const auto& child : gm.canvas->children()) {
        const table::Card* c = table::cardOf(child.get());
        if (!c || !c->actualParent) continue;
        if (SavedPile* list = listOf(gm, c->actualParent, t)) list->push_back(savedCard(*c));
    }
}

bool interactable(const engine::Button* b) { return b && b->interactable; }

}  // namespace

// An index outside 0 to 5 gives null, just like a pile the table lacks; readPile records either as
// empty and the restore skips it.
engine::Node* playerPile(const table::GameManager& gm, int pile) {
    switch (pile) {
        case keys::kHand1: return gm.hand1;
        case keys::kWaste1: return gm.waste1;
        case keys::kReserve1: return gm.reserve1;
        case keys::kHand2: return gm.hand2;
        case keys::kWaste2: return gm.waste2;
        case keys::kReserve2: return gm.reserve2;
    }
    return nullptr;
}

void snapshotTable(const table::GameManager& gm, SavedTable& t) {
    t.noQuandel1 = gm.panelShown(gm.noQuandel1);
    t.noQuandel2 = gm.panelShown(gm.noQuandel2);
    t.isSolo = gm.isSolo;
    t.panelQuandel = gm.panelShown(gm.panel_quandel);
    for (int p = 0; p < keys::kPlayerPileCount; ++p) readPile(playerPile(gm, p), t.playerPiles[static_cast<std::size_t>(p)]);
    for (std::size_t i = 0; i < gm.slotsAces.size(); ++i) readPile(gm.slotsAces[i], t.slotsAces[i]);
    for (std::size_t i = 0; i < gm.slotsExtra.size(); ++i) readPile(gm.slotsExtra[i], t.slotsExtra[i]);
    addCardsBetweenPiles(gm, t);
    t.playerNo = gm.playerNo;
    t.turnNo = gm.turnNo;
    t.passPlayer1 = interactable(gm.passPlayer1);
    t.passPlayer2 = interactable(gm.passPlayer2);
    t.quandelPlayer1 = interactable(gm.quandelPlayer1);
    t.quandelPlayer2 = interactable(gm.quandelPlayer2);
    t.timeSpentIngame = static_cast<float>(gm.timeSpentIngame);
    t.canSayQuandel1 = gm.canSayQuandel1;
    t.canSayQuandel2 = gm.canSayQuandel2;
    // Kept by name, which the restore looks up again with pileNamed. The reset matters because the
    // same SavedTable serves save after save and would otherwise keep an old name.
    if (gm.lastPos)
        t.lastPos = gm.lastPos->name();
    else
        t.lastPos.reset();
}

}  // namespace savegame

/*
 * Translates piles and cards between two tables that each number their own player 1, and condenses
 * a table into a comparable hash. wireName writes a pile from the sender's view, and pileFromPeer
 * turns that name round before looking it up locally. tableHash lists the piles in the host's
 * order on both devices. Cards in flight count at the pile named by actualParent, so the animation
 * on either device does not change the result.
 */
#include "match/TableWire.h"

#include <cstdint>
#include <cstdio>
#include <vector>

#include "table/Card.h"
#include "table/GameManager.h"
#include "table/Piles.h"

namespace match {

namespace {

// A null `pile` would match an unset entry, so wireName turns null away first.
int indexIn(const std::array<engine::Node*, 8>& piles, const engine::Node* pile) {
    for (int i = 0; i < 8; ++i)
        if (piles[static_cast<std::size_t>(i)] == pile) return i;
    return -1;
}

// This and turnedExtra are their own inverses, so one function serves both directions: 4 and 5
// swap here, 2 and 5 there.
int turnedFoundation(int i) { return i ^ 1; }
int turnedExtra(int i) { return 7 - i; }

std::string swappedPlayerPile(const std::string& name) {
    if (name.empty()) return name;
    std::string s = name;
    char& digit = s.back();
    // Expects a name ending in 1 or 2.
    digit = digit == '1' ? '2' : '1';
    return s;
}

// The wire name as the other device would write it.
std::string turned(const std::string& wire) {
    // The index is the single character after the bracket: "slotsAces[4]" becomes "slotsAces[5]".
    // A character outside 0 to 7 yields an index that pileFromPeer finds no pile for.
    if (wire.rfind("slotsAces[", 0) == 0) return "slotsAces[" + std::to_string(turnedFoundation(wire[10] - '0')) + "]";
    if (wire.rfind("slotsExtra[", 0) == 0) return "slotsExtra[" + std::to_string(turnedExtra(wire[11] - '0')) + "]";
    return swappedPlayerPile(wire);
}

// Every card whose pile is `pile` but that hangs elsewhere (in flight), in tree order.
void cardsHeadingTo(const engine::Node& n, const engine::Node& pile, std::vector<table::Card*>& out) {
    for (const auto& ch : n.children()) {
        // Cards already hanging in the pile are left out, because addCards lists those itself and
        // would count them twice.
        if (table::Card* c = table::cardOf(ch.get()); c && c->actualParent == &pile && ch->parent() != &pile)
            out.push_back(c);
        cardsHeadingTo(*ch, pile, out);
    }
}

void addCards(std::string& out, const table::GameManager& gm, engine::Node& pile, bool thisIsHost) {
    auto add = [&](const table::Card& c) {
        // Two letters stand for a card: owner 1, suit 2, value 4 gives "gE". The guest sees that
        // card as owner 2 and turns it back to 1, so both write the same. Suits must stay below 4
        // to keep the owners apart.
        int owner = thisIsHost ? c.playerNo : turnedOwner(c.playerNo);
        out += static_cast<char>('a' + owner * 4 + static_cast<int>(c.cardSuit));
        out += static_cast<char>('A' + static_cast<int>(c.cardValue));
    };
    // A card bound for another pile is skipped here and counted there. Arriving cards come last,
    // on top of the resting ones.
    for (table::Card* c : table::cardsOf(pile))
        if (c->actualParent == &pile || !c->actualParent) add(*c);
    std::vector<table::Card*> coming;
    if (gm.canvas) cardsHeadingTo(*gm.canvas, pile, coming);
    for (table::Card* c : coming) add(*c);
}

}  // namespace

std::string wireName(const table::GameManager& gm, const engine::Node* pile) {
    if (!pile) return "";
    for (int p = 1; p <= 2; ++p) {
        if (pile == gm.handOf(p)) return "hand" + std::to_string(p);
        if (pile == gm.wasteOf(p)) return "waste" + std::to_string(p);
        if (pile == gm.reserveOf(p)) return "reserve" + std::to_string(p);
    }
    if (int i = indexIn(gm.slotsAces, pile); i >= 0) return "slotsAces[" + std::to_string(i) + "]";
    if (int i = indexIn(gm.slotsExtra, pile); i >= 0) return "slotsExtra[" + std::to_string(i) + "]";
    return "";
}

engine::Node* pileFromPeer(const table::GameManager& gm, const std::string& wire) {
    // A received "hand1" becomes "hand2", the other player's hand on this table.
    const std::string local = turned(wire);
    for (int p = 1; p <= 2; ++p) {
        if (local == "hand" + std::to_string(p)) return gm.handOf(p);
        if (local == "waste" + std::to_string(p)) return gm.wasteOf(p);
        if (local == "reserve" + std::to_string(p)) return gm.reserveOf(p);
    }
    for (int i = 0; i < 8; ++i) {
        if (local == "slotsAces[" + std::to_string(i) + "]") return gm.slotsAces[static_cast<std::size_t>(i)];
        if (local == "slotsExtra[" + std::to_string(i) + "]") return gm.slotsExtra[static_cast<std::size_t>(i)];
    }
    return nullptr;
}

std::string tableHash(const table::GameManager& gm, bool thisIsHost) {
    std::string text;
    const char* players[] = {"hand1", "waste1", "reserve1", "hand2", "waste2", "reserve2"};
    for (const char* p : players) {
        // The host's own piles first, whichever device this is.
        engine::Node* pile = thisIsHost ? pileFromPeer(gm, turned(p)) : pileFromPeer(gm, p);
        if (pile) addCards(text, gm, *pile, thisIsHost);
        // Written even for a missing or empty pile, so that a card moved to the next pile changes
        // the text. Whether a card is face up is not part of it.
        text += '|';
    }
    for (int i = 0; i < 8; ++i) {
        int local = thisIsHost ? i : turnedFoundation(i);
        if (engine::Node* f = gm.slotsAces[static_cast<std::size_t>(local)]) addCards(text, gm, *f, thisIsHost);
        text += '|';
    }
    for (int i = 0; i < 8; ++i) {
        int local = thisIsHost ? i : turnedExtra(i);
        if (engine::Node* e = gm.slotsExtra[static_cast<std::size_t>(local)]) addCards(text, gm, *e, thisIsHost);
        text += '|';
    }
    int hostOnTurn = thisIsHost ? gm.playerNo == 1 : gm.playerNo == 2;
    text += hostOnTurn ? 'H' : 'G';
    uint64_t h = 1469598103934665603ull;  // FNV-1a
    // Multiplication wraps at 64 bits. Both devices need the same constants and text layout, or
    // equal tables would compare as different.
    for (unsigned char ch : text) h = (h ^ ch) * 1099511628211ull;
    char out[17];
    std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(h));
    return out;
}

table::Card* comingTop(const table::GameManager& gm, engine::Node& pile) {
    std::vector<table::Card*> coming;
    if (gm.canvas) cardsHeadingTo(*gm.canvas, pile, coming);
    // With several cards in flight, the last in tree order counts as the top.
    if (!coming.empty()) return coming.back();
    return table::topCard(pile);
}

}  // namespace match

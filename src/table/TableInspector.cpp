/*
 * Describes the table as JSON for the engine's inspector and lets a driver address piles by name.
 * installTableInspector sets the inspector's hooks; its dump hook calls dumpTable, which reads the
 * GameManager and builds one object per card through cardJson. Cards are grouped by pile, while
 * flying cards and the held card get entries of their own.
 */
#include "table/TableInspector.h"

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/Ui.h"
#include "table/Card.h"
#include "table/GameManager.h"
#include "table/Piles.h"

namespace table {

using nlohmann::json;

namespace {

// Reads the slot number out of a name such as "slotsAces[3]": the prefix has 9 characters and the
// name 12, so one character from position 10 is taken, "3". Exactly one digit from 0 to 7 passes;
// "slotsAces[]", "slotsAces[8]" and "slotsAces[10]" give -1. An empty name fails the prefix test
// first, so back() is not reached on it.
int indexIn(const std::string& name, const std::string& prefix) {
    if (name.rfind(prefix + "[", 0) != 0 || name.back() != ']') return -1;
    std::string digits = name.substr(prefix.size() + 1, name.size() - prefix.size() - 2);
    if (digits.size() != 1 || digits[0] < '0' || digits[0] > '7') return -1;
    return digits[0] - '0';
}

json cardJson(const Card& c) {
    json j;
    j["value"] = static_cast<int>(c.cardValue);
    j["suit"] = static_cast<int>(c.cardSuit);
    j["owner"] = c.playerNo;
    j["up"] = c.isFaceUp();
    j["interactable"] = c.interactable();
    // White stands for an untinted card and is what a card without an image reports.
    engine::Color t{1, 1, 1, 1};
    if (auto* img = c.image()) t = img->get<engine::Image>()->color;
    j["tint"] = {t.r, t.g, t.b, t.a};
    // Where the card is drawn, in the driver's canvas units: x and y are its
    // lower left corner, so it covers x..x+w and y..y+h.
    const engine::Rect r = (c.image() ? c.image() : c.node())->worldRect();
    j["rect"] = {{"x", r.left()}, {"y", r.bottom()}, {"w", r.size.x}, {"h", r.size.y}};
    return j;
}

// Walks the whole tree below n, going on below a card too. The target is actualParent, which is
// set to the destination pile before a flight begins.
void collectFlying(const engine::Node& n, json& out) {
    if (Card* c = cardOf(&n); c && c->flying()) {
        json j = cardJson(*c);
        j["target"] = c->actualParent ? c->actualParent->name() : "";
        out.push_back(std::move(j));
    }
    for (auto& ch : n.children()) collectFlying(*ch, out);
}

// The hint on show: the pile of the card to play, where it goes ("" for
// none) and the reason number; null while none is shown.
json hintJson(const std::optional<Hint>& h) {
    if (!h) return nullptr;
    auto name = [](const engine::Node* p) { return p ? p->name() : std::string(); };
    return {{"source", name(h->source)}, {"destination", name(h->destination)}, {"reason", h->reason}};
}

}  // namespace

// A name that indexIn rejects, "slotsAces[9]" included, is looked up as an ordinary pile name.
engine::Node* tablePileByDriverName(const GameManager& gm, const std::string& name) {
    if (int i = indexIn(name, "slotsAces"); i >= 0) return gm.slotsAces[static_cast<std::size_t>(i)];
    if (int i = indexIn(name, "slotsExtra"); i >= 0) return gm.slotsExtra[static_cast<std::size_t>(i)];
    return gm.pileNamed(name);
}

void dumpTable(const GameManager& gm, json& out) {
    json g;
    g["isSolo"] = gm.isSolo;
    g["playerNo"] = gm.playerNo;
    g["turnNo"] = gm.turnNo;
    g["winner"] = gm.winner;
    g["timeSpentIngame"] = gm.timeSpentIngame;
    json piles = json::object();
    auto addPile = [&](engine::Node* p) {
        if (!p) return;
        json cards = json::array();
        for (Card* c : cardsOf(*p)) cards.push_back(cardJson(*c));
        piles[p->name()] = std::move(cards);
    };
    for (engine::Node* p : {gm.hand1, gm.waste1, gm.reserve1, gm.hand2, gm.waste2, gm.reserve2}) addPile(p);
    json aces = json::array(), extra = json::array();
    // A missing slot has no pile entry but still adds "", so position i in this list stays slot i
    // and leads the reader to the right key in "piles".
    for (engine::Node* p : gm.slotsAces) addPile(p), aces.push_back(p ? p->name() : "");
    for (engine::Node* p : gm.slotsExtra) addPile(p), extra.push_back(p ? p->name() : "");
    g["piles"] = std::move(piles);
    g["slotsAces"] = std::move(aces);
    g["slotsExtra"] = std::move(extra);
    json flying = json::array();
    if (gm.canvas) collectFlying(*gm.canvas, flying);
    g["flying"] = std::move(flying);
    g["held"] = gm.cardToMove ? cardJson(*gm.cardToMove) : json(nullptr);
    g["hint"] = hintJson(gm.shownHint());
    out["game"] = std::move(g);
}

// The hooks keep a bare pointer to gm, so it must live for as long as the inspector may call them.
void installTableInspector(engine::Engine& eng, GameManager& gm) {
    GameManager* g = &gm;
    auto& in = eng.inspector();
    in.dragTarget = [g](const std::string& name) -> engine::Node* {
        engine::Node* pile = tablePileByDriverName(*g, name);
        if (!pile) return nullptr;
        // A drag has to take hold of the top card; only an empty pile is itself the target.
        Card* top = topCard(*pile);
        return top ? top->node() : pile;
    };
    in.busy = [g] { return g->anyCardFlying() || g->dealing() || g->turnChangePending(); };
    in.dump = [g](json& out) { dumpTable(*g, out); };
    // Card nodes are kept out of the general dump because the "game" section already lists them.
    in.excludeFromDump = [](const engine::Node& n) { return n.get<Card>() != nullptr; };
}

}  // namespace table

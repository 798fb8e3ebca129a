#pragma once
// The card table as match messages name it. Each device is player 1 on its
// own table, so what one sends as its own (hand1, a card of owner 1) is the
// other's player 2; the middle piles are turned round with the table (the
// extra slots 0..7 become 7..0, each foundation swaps with its neighbour of
// the other owner). The hash is taken as the host sees the table, so both
// devices get the same text for the same table.
#include <string>

namespace engine {
class Node;
}
namespace table {
class Card;
class GameManager;
}

namespace match {

// The wire name of a local pile; empty for no pile of the table.
std::string wireName(const table::GameManager& gm, const engine::Node* pile);
// The local pile the other device's wire name means; nullptr for none.
engine::Node* pileFromPeer(const table::GameManager& gm, const std::string& wire);
// A card owner number between the two tables (1 <-> 2).
inline int turnedOwner(int owner) { return owner == 1 ? 2 : 1; }

// A short hash of where every card is and who is on turn, as the host sees it.
std::string tableHash(const table::GameManager& gm, bool thisIsHost);

// The top card of `pile` as the rules will see it once flights land: a card
// flying to it is on top of those already there.
table::Card* comingTop(const table::GameManager& gm, engine::Node& pile);

}  // namespace match

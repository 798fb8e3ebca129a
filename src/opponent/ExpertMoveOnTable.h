#pragma once
// An ExpertMove of player `seat` as the card and the pile of the table it
// names; none when the table does not hold that card where the move says.
#include "opponent/ExpertRules.h"

namespace engine {
class Node;
}
namespace table {
class Card;
class GameManager;
}

namespace opponent {

struct TableMove {
    table::Card* card = nullptr;
    engine::Node* from = nullptr;
    engine::Node* to = nullptr;
    explicit operator bool() const { return card && from && to; }
};

TableMove onTable(const table::GameManager& gm, int seat, const ExpertMove& m);

}  // namespace opponent

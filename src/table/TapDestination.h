#pragma once
// Where a tapped card goes: a press and release on a playable card without
// dragging sends it to the first pile that accepts it, in this order:
//   1. the foundation of its own suit and owner,
//   2. any foundation (in the table's foundation order),
//   3. the opponent's reserve, then the opponent's waste,
//   4. an extra slot that holds a card (in slot order),
//   5. an empty extra slot (in slot order).
// The own hand and waste are never chosen: a tap does not end the turn.
// A card that a shown hint lifted goes where the hint glows instead
// (GameManager::hintedDestination), when that pile still takes it.
#include <optional>

#include "table/PlacementRules.h"

namespace table {

std::optional<Acceptance> tapDestination(const GameManager& gm, const Card& c, engine::Node* source);

}  // namespace table

#pragma once
// The three card tests of the computer opponent and the home foundation of an
// ace. They look only at the top card of the pile in question.
#include "engine/Node.h"
#include "table/Card.h"

namespace opponent {

// `foundation` holds a card of x's suit one rank below x.
bool foundationFit(const table::Card& x, const engine::Node& foundation);

// `slot` holds a card one rank above x in the other colour.
bool slotFit(const table::Card& x, const engine::Node& slot);

// The person's `pile` holds a card of x's suit one rank above or below x.
bool loadingFit(const table::Card& x, const engine::Node& pile);

bool isAce(const table::Card& c);

// Index in slotsAces of the foundation that this ace starts, by its suit and
// its owner.
int homeFoundationOf(const table::Card& ace);

}  // namespace opponent

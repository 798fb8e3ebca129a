#pragma once
// Where the fault panel's box goes: at the top or the bottom edge of the
// table, or in its middle, whichever covers neither the card that was moved
// nor the card that should have been played; the side away from the
// offender's own row first.
#include <vector>

#include "engine/Math.h"
#include "engine/Node.h"

namespace table {

// The box's centre height among `candidates` (tried in order): the first
// whose box, of height `boxHeight` and the panel's width, overlaps none of
// `keepVisible`, else the one that covers least of them.
float chooseBoxHeight(const std::vector<float>& candidates, engine::Vec2 boxSize, float boxX,
                      const std::vector<engine::Rect>& keepVisible);

// Moves the fault panel's box and everything laid on it (the panel's other
// children) to the chosen height.
void placeFaultPanel(engine::Node& panel, int offender, const std::vector<engine::Rect>& keepVisible);

}  // namespace table

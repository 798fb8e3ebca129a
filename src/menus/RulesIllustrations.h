#pragma once
// The pictures of the rules page: the table's parts, a build on an extra
// slot, a load on the opponent's waste, the moves that come first, and a
// fault being called. Their labels are in the device's language.
#include <optional>
#include <string>

#include "table/CardSketch.h"

namespace menus {

// The picture `id` (as the page names it) in French or English; nothing for
// an id the page does not know.
std::optional<table::CardSketch> rulesIllustration(const std::string& id, bool french);

}  // namespace menus

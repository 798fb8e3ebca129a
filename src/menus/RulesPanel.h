#pragma once
// The rules panel: a scroll view named "Scroll" whose content holds the
// rules text "txt_rules". The content is sized to the text each time the
// panel opens, so a text swapped in by another language still scrolls to
// its end.
#include "engine/Node.h"

namespace engine {
class ScrollView;
}

namespace menus {

// The view scrolled to its top (vertical position 1), then the panel shown.
void showRules(engine::Node& panel_help);
void hideRules(engine::Node& panel_help);

// The rules' scroll view, or nullptr (logged) when the panel has none.
engine::ScrollView* rulesScroll(engine::Node& panel_help);

}  // namespace menus

#pragma once
// The rules panel: a scroll view named "Scroll" whose content holds the
// rules text "txt_rules". At its first opening the page is cut into runs of
// paragraphs with a picture after each rule that is easier seen than read;
// each opening stacks them and sizes the content to them, so the page always
// scrolls to its end.
#include "engine/Component.h"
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

// On the rules panel: when the screen turns, the page's lines break at the
// other layout's width, so its blocks are stacked again where the reader was.
class RulesPanelFollower : public engine::Component {
public:
    void layoutChanged() override;
};

}  // namespace menus

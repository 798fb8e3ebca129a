#include "menus/RulesPanel.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Ui.h"

namespace menus {

namespace {

constexpr float kBottomMargin = 40;  // canvas units below the last line

// Content and text grow to the wrapped text's height, never below the view.
void fitContentToText(engine::ScrollView& view) {
    engine::Node* content = view.node()->child(0);
    engine::Node* textNode = content ? content->findChild("txt_rules") : nullptr;
    engine::Text* text = textNode ? textNode->get<engine::Text>() : nullptr;
    if (!text) return;
    // Measured at the window's real pixel size, where the lines break as drawn.
    auto& eng = engine::Engine::get();
    float scale = eng.viewport().scale();
    engine::Vec2 measured = eng.platform().measureText(text->text, text->fontSize * scale, text->bold,
                                                       textNode->size().x * scale) *
                            (1 / scale);
    float top = content->size().y / 2 - (textNode->position().y + textNode->size().y / 2);
    float textHeight = measured.y + kBottomMargin;
    float contentHeight = std::max(view.node()->size().y, top + textHeight);
    content->setSize({content->size().x, contentHeight});
    textNode->setSize({textNode->size().x, textHeight});
    textNode->setPosition({textNode->position().x, contentHeight / 2 - top - textHeight / 2});
}

}  // namespace

engine::ScrollView* rulesScroll(engine::Node& panel_help) {
    engine::Node* scroll = panel_help.findInTree("Scroll");
    engine::ScrollView* view = scroll ? scroll->get<engine::ScrollView>() : nullptr;
    if (!view) engine::logWarning("rules panel '" + panel_help.name() + "' has no scroll view named Scroll");
    return view;
}

void showRules(engine::Node& panel_help) {
    if (engine::ScrollView* view = rulesScroll(panel_help)) {
        fitContentToText(*view);
        view->setVerticalNormalizedPosition(1);
    }
    panel_help.setActive(true);
}

void hideRules(engine::Node& panel_help) { panel_help.setActive(false); }

}  // namespace menus

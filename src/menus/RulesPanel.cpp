#include "menus/RulesPanel.h"

#include <algorithm>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Ui.h"
#include "localisation/RulesText.h"
#include "menus/RulesIllustrations.h"
#include "table/CardSketch.h"

namespace menus {

namespace {

constexpr float kBottomMargin = 40;  // canvas units below the last block
constexpr float kBlockGap = 26;      // between a paragraph run and a picture

engine::Node::Ptr textBlockLike(const engine::Node& model, const engine::Text& style, std::string text, int number) {
    auto n = engine::Node::create("txt_rules" + std::to_string(number));
    n->setSize(model.size());
    n->setPosition(model.position());
    auto* t = n->add<engine::Text>();
    t->fontSize = style.fontSize;
    t->color = style.color;
    t->align = style.align;
    t->valign = style.valign;
    t->bold = style.bold;
    t->wrap = style.wrap;
    t->text = std::move(text);
    return n;
}

// Cuts the page held by `txt_rules` into runs of paragraphs with their
// pictures between them, once: the first run stays in `txt_rules`, the
// others follow it as "txt_rules2", "txt_rules3", ... in the content.
void illustrate(engine::Node& content, engine::Node& firstText) {
    if (content.childCount() > 1) return;
    auto* text = firstText.get<engine::Text>();
    std::vector<localisation::RulesPiece> pieces = localisation::illustratedRulesPage(text->text);
    if (pieces.size() <= 1) return;
    const bool french = engine::Engine::get().device().isFrench();
    const engine::Text style = *text;
    text->text.clear();
    int number = 1;
    for (localisation::RulesPiece& piece : pieces) {
        if (!piece.picture.empty()) {
            if (auto sketch = rulesIllustration(piece.picture, french)) content.addChild(table::buildCardSketch(*sketch));
            else engine::logWarning("rules page names a picture '" + piece.picture + "' that does not exist");
        } else if (number == 1 && text->text.empty()) {
            text->text = std::move(piece.text);
        } else {
            content.addChild(textBlockLike(firstText, style, std::move(piece.text), ++number));
        }
    }
}

// Height of one block: a text as wrapped at the window's real pixel size,
// where the lines break as drawn; a picture as laid out.
float blockHeight(engine::Node& block) {
    auto* text = block.get<engine::Text>();
    if (!text) return block.size().y;
    auto& eng = engine::Engine::get();
    float scale = eng.viewport().scale();
    return eng.platform().measureText(text->text, text->fontSize * scale, text->bold, block.size().x * scale).y /
           scale;
}

// The blocks stacked from the content's top in their order; the content
// grows to hold them all, never below the view. Texts take their measured
// height so the page's end is always reachable.
void stackBlocks(engine::ScrollView& view, engine::Node& content, engine::Node& firstText) {
    const float topMargin = content.size().y / 2 - (firstText.position().y + firstText.size().y / 2);
    std::vector<float> heights;
    float total = topMargin;
    for (const auto& block : content.children()) {
        heights.push_back(blockHeight(*block));
        total += heights.back() + kBlockGap;
    }
    total += kBottomMargin - kBlockGap;
    const float contentHeight = std::max(view.node()->size().y, total);
    content.setSize({content.size().x, contentHeight});
    float cursor = contentHeight / 2 - topMargin;
    for (std::size_t i = 0; i < content.childCount(); ++i) {
        engine::Node& block = *content.child(i);
        if (block.get<engine::Text>()) block.setSize({block.size().x, heights[i]});
        block.setPosition({block.get<engine::Text>() ? firstText.position().x : 0, cursor - heights[i] / 2});
        cursor -= heights[i] + kBlockGap;
    }
}

void fitContent(engine::ScrollView& view) {
    engine::Node* content = view.node()->child(0);
    engine::Node* textNode = content ? content->findChild("txt_rules") : nullptr;
    if (!textNode || !textNode->get<engine::Text>()) return;
    illustrate(*content, *textNode);
    stackBlocks(view, *content, *textNode);
}

}  // namespace

engine::ScrollView* rulesScroll(engine::Node& panel_help) {
    engine::Node* scroll = panel_help.findInTree("Scroll");
    engine::ScrollView* view = scroll ? scroll->get<engine::ScrollView>() : nullptr;
    if (!view) engine::logWarning("rules panel '" + panel_help.name() + "' has no scroll view named Scroll");
    return view;
}

void RulesPanelFollower::layoutChanged() {
    engine::ScrollView* view = rulesScroll(*node());
    engine::Node* content = view ? view->node()->child(0) : nullptr;
    engine::Node* first = content ? content->findChild("txt_rules") : nullptr;
    if (!first) return;
    for (const auto& block : content->children())
        if (block.get() != first && block->get<engine::Text>()) block->setSize({first->size().x, block->size().y});
    const float reading = view->verticalNormalizedPosition();
    stackBlocks(*view, *content, *first);
    view->setVerticalNormalizedPosition(reading);
}

void showRules(engine::Node& panel_help) {
    if (engine::ScrollView* view = rulesScroll(panel_help)) {
        fitContent(*view);
        view->setVerticalNormalizedPosition(1);
    }
    panel_help.setActive(true);
}

void hideRules(engine::Node& panel_help) { panel_help.setActive(false); }

}  // namespace menus

/*
 * Creates, styles and places the rounded rectangles drawn over the table. A frame is added once,
 * hidden, and each later show sets its whole style, size and place afresh; hiding it again is left
 * to the caller.
 */
#include "table/OverlayFrame.h"

#include "engine/Ui.h"
#include "table/Card.h"
#include "table/Piles.h"

namespace table {

engine::Node* addOverlayFrame(engine::Node& layer, const std::string& name) {
    engine::Node* frame = layer.addChild(engine::Node::create(name));
    auto* img = frame->add<engine::Image>();
    img->raycastTarget = false;
    frame->setActive(false);
    return frame;
}

void showOverlayFrame(engine::Node& frame, const engine::Rect& around, const FrameStyle& style) {
    auto* img = frame.get<engine::Image>();
    // A frame with no fill at all would not be drawn: keep a trace of it.
    img->color = style.fill.a > 0 ? style.fill : withAlpha(style.fill, 0.004f);
    img->borderColor = style.border;
    img->borderWidth = style.borderWidth;
    img->cornerRadius = style.cornerRadius;
    frame.setScale(1);
    // Padding counts on both sides: a padding of 13 adds 26 to the width and to the height.
    frame.setSize({around.size.x + 2 * style.padding, around.size.y + 2 * style.padding});
    frame.setWorldPosition(around.center);
    frame.setActive(true);
}

engine::Rect restingRect(const engine::Node& pile) {
    if (Card* top = topCard(pile)) return top->node()->worldRect();
    // The outline is searched for under the pile's parent, so a pile without a parent falls
    // through to its own rect.
    if (const engine::Node* root = pile.parent())
        if (const engine::Node* mark = root->findInTree("img_mark_" + pile.name())) return mark->worldRect();
    return pile.worldRect();
}

engine::Color withAlpha(engine::Color c, float alpha) {
    c.a = alpha;
    return c;
}

}  // namespace table

/*
 * Slides the fault panel's box up or down so that it hides as little as possible of the given
 * rectangles. placeFaultPanel turns the table's edges and the box's size into three candidate
 * centre heights, chooseBoxHeight rates them through coveredArea, and the resulting shift goes to
 * the panel's children alike.
 */
#include "table/FaultPanelPlacement.h"

namespace table {

namespace {

// Room left above the box for the menu button's row and below it for the
// table's edge, canvas units.
constexpr float kEdgeRoom = 92;

float coveredArea(const engine::Rect& box, const std::vector<engine::Rect>& keepVisible) {
    float area = 0;
    for (const engine::Rect& r : keepVisible) area += box.overlapArea(r);
    return area;
}

}  // namespace

float chooseBoxHeight(const std::vector<float>& candidates, engine::Vec2 boxSize, float boxX,
                      const std::vector<engine::Rect>& keepVisible) {
    float best = candidates.empty() ? 0 : candidates.front();
    float bestArea = -1;
    for (float y : candidates) {
        float area = coveredArea(engine::Rect{{boxX, y}, boxSize}, keepVisible);
        if (area == 0) return y;
        // The area of -1 means nothing has been measured yet. Only a strictly smaller area
        // replaces the best, so a tie keeps the earlier, preferred height.
        if (bestArea < 0 || area < bestArea) best = y, bestArea = area;
    }
    return best;
}

void placeFaultPanel(engine::Node& panel, int offender, const std::vector<engine::Rect>& keepVisible) {
    engine::Node* box = panel.child(0);
    if (!box) return;
    engine::Rect table = panel.worldRect();
    engine::Rect current = box->worldRect();
    float half = current.size.y / 2;
    // With the table's top at 500 and a box 200 high, the upper centre is 500 - 92 - 100 = 308.
    float top = table.top() - kEdgeRoom - half, bottom = table.bottom() + kEdgeRoom + half;
    float middle = table.center.y;
    // Player 1 plays from the bottom edge, player 2 from the top.
    std::vector<float> order = offender == 1 ? std::vector<float>{top, bottom, middle}
                                             : std::vector<float>{bottom, top, middle};
    float y = chooseBoxHeight(order, current.size, current.center.x, keepVisible);
    float dy = y - current.center.y;
    for (auto& child : panel.children()) child->setPosition(child->position() + engine::Vec2{0, dy});
}

}  // namespace table

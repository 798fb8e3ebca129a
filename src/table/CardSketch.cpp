/*
 * Turns the description of a still table picture into a tree of nodes. The builder makes a felt
 * ground, then hangs piles, cards, panels, arrows and labels under it in that order, so labels
 * come last and lie over the rest. Most parts are image nodes that differ in picture, colour and
 * border. Arrows are painted on demand and kept in the engine's picture registry, which every
 * sketch shares.
 */
#include "table/CardSketch.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Engine.h"
#include "engine/Painter.h"
#include "engine/Pictures.h"
#include "table/CardArt.h"

namespace table {

namespace {

using engine::Color;
using engine::Vec2;

constexpr Color kFelt = Color::rgb(14, 90, 52);
constexpr Color kFeltEdge = Color::rgb(200, 150, 46);
constexpr Color kPileOutline{1, 1, 1, 0.45f};
constexpr Color kArrow = Color::rgb(255, 213, 74);
constexpr Color kRefusedArrow = Color::rgb(229, 57, 53);
constexpr Color kArrowEdge{0, 0, 0, 0.55f};
constexpr Color kPlayLight = Color::rgb(255, 213, 74);
constexpr Color kMissedLight{1, 0, 0, 1};

constexpr float kArrowShaft = 7;  // sketch units
constexpr float kArrowHead = 22;
constexpr float kArrowEdgeWidth = 2.5f;
// The edge pass reaches 11 + 2.5 * 1.8 = 15.5 units to each side of the line and 2.5 past its
// ends, so 22 keeps the whole arrow inside its picture. A larger head or edge must still fit here.
constexpr float kArrowMargin = kArrowHead;  // room around the line for the head and its edge

// An empty `picture` is used for plain boxes that show only their colour and border. Presses are
// turned off here, so each image of a sketch lets a scroll drag through.
engine::Node::Ptr imageNode(const std::string& name, Vec2 at, Vec2 size, const std::string& picture, Color color) {
    auto n = engine::Node::create(name);
    n->setPosition(at);
    n->setSize(size);
    auto* img = n->add<engine::Image>();
    img->picture = picture;
    img->color = color;
    img->raycastTarget = false;
    return n;
}

// The arrow's polygons in picture units (y down) from `a` to `b`, widened by `grow`.
void paintArrow(engine::Painter& p, Vec2 a, Vec2 b, float grow, Color c) {
    Vec2 d{b.x - a.x, b.y - a.y};
    // A length of at least 1 avoids dividing by zero when both ends coincide; the direction is
    // then zero and the polygons collapse.
    float len = std::max(1.0f, std::hypot(d.x, d.y));
    Vec2 u{d.x / len, d.y / len};
    Vec2 n{-u.y, u.x};
    float shaft = kArrowShaft / 2 + grow;
    float head = kArrowHead / 2 + grow * 1.8f;
    float headLen = std::min(len, kArrowHead) + grow;
    Vec2 tip{b.x + u.x * grow, b.y + u.y * grow};
    Vec2 neck{tip.x - u.x * headLen, tip.y - u.y * headLen};
    Vec2 tail{a.x - u.x * grow, a.y - u.y * grow};
    p.fillPolygon({{tail.x + n.x * shaft, tail.y + n.y * shaft},
                   {neck.x + n.x * shaft, neck.y + n.y * shaft},
                   {neck.x - n.x * shaft, neck.y - n.y * shaft},
                   {tail.x - n.x * shaft, tail.y - n.y * shaft}},
                  c);
    p.fillPolygon({tip, {neck.x + n.x * head, neck.y + n.y * head}, {neck.x - n.x * head, neck.y - n.y * head}}, c);
}

// A painted picture of one arrow, registered once per shape; its units are
// the node's size so it is never stretched.
engine::Node::Ptr arrowNode(const SketchArrow& a, std::size_t index) {
    // Whole units make the shape usable as a key: arrows with the same rounded offset and refusal
    // share one picture, wherever they stand.
    const int dx = static_cast<int>(std::lround(a.to.x - a.from.x));
    const int dy = static_cast<int>(std::lround(a.to.y - a.from.y));
    const Vec2 units{std::abs(dx) + 2 * kArrowMargin, std::abs(dy) + 2 * kArrowMargin};
    const std::string id = "sketch/arrow/" + std::string(a.refused ? "refused/" : "") + std::to_string(dx) + "/" +
                           std::to_string(dy);
    engine::Pictures& pictures = engine::Engine::get().pictures();
    if (!pictures.has(id)) {
        // Picture units run y down from the top-left corner of the arrow's box.
        Vec2 from{kArrowMargin + (dx < 0 ? float(-dx) : 0), kArrowMargin + (dy > 0 ? float(dy) : 0)};
        Vec2 to{from.x + dx, from.y - dy};
        Color fill = a.refused ? kRefusedArrow : kArrow;
        // Points and colour are captured by value, so the painter needs nothing from this call
        // once it has returned.
        pictures.addPainted(id, units, [from, to, fill](engine::Painter& p) {
            // The wider dark arrow goes first; the fill then covers its middle and leaves a rim.
            paintArrow(p, from, to, kArrowEdgeWidth, kArrowEdge);
            paintArrow(p, from, to, 0, fill);
        });
    }
    // The margins are equal on all sides, so the middle of the line is also the middle of the
    // picture.
    Vec2 centre{(a.from.x + a.to.x) / 2, (a.from.y + a.to.y) / 2};
    return imageNode("img_arrow" + std::to_string(index), centre, units, id, Color::white());
}

engine::Node::Ptr cardNode(const SketchCard& c, Vec2 size, std::size_t index) {
    std::string picture = c.faceDown ? cardBackPictureId(c.owner) : cardPictureId(c.suit, c.value, c.owner);
    Color tint = c.light == SketchCard::Light::Play     ? kPlayLight
                 : c.light == SketchCard::Light::Missed ? kMissedLight
                                                        : Color::white();
    auto n = imageNode("img_card" + std::to_string(index), c.at, size, picture, tint);
    auto* img = n->get<engine::Image>();
    // For a lit card the tint colours the glow; an unlit one keeps plain white.
    img->tintAsGlow = c.light != SketchCard::Light::None;
    img->cornerRadius = size.x * 0.08f;
    img->lift = 0.25f;
    return n;
}

engine::Node::Ptr labelNode(const SketchLabel& l, std::size_t index) {
    auto n = engine::Node::create("txt_label" + std::to_string(index));
    n->setPosition(l.at);
    n->setSize(l.size);
    auto* t = n->add<engine::Text>();
    t->text = l.text;
    t->fontSize = l.fontSize;
    t->bold = l.bold;
    t->align = l.align;
    t->color = l.color;
    t->wrap = true;
    return n;
}

}  // namespace

// A width of 56 gives a height of 78.4.
float sketchCardHeight(float cardWidth) { return cardWidth * kCardArtHeight / kCardArtWidth; }

engine::Node::Ptr buildCardSketch(const CardSketch& s) {
    auto root = imageNode(s.name, {0, 0}, s.size, "", kFelt);
    auto* ground = root->get<engine::Image>();
    ground->cornerRadius = 18;
    ground->borderColor = kFeltEdge;
    ground->borderWidth = 3;

    const Vec2 card{s.cardWidth, sketchCardHeight(s.cardWidth)};
    // The index restarts for each kind, so names count from 0 within it: img_pile0, img_card0 and
    // so on.
    std::size_t i = 0;
    for (const SketchPile& p : s.piles) {
        auto n = imageNode("img_pile" + std::to_string(i++), p.at, card, "", Color{1, 1, 1, 0.08f});
        auto* img = n->get<engine::Image>();
        img->cornerRadius = card.x * 0.08f;
        img->borderColor = kPileOutline;
        img->borderWidth = 2;
        root->addChild(std::move(n));
    }
    i = 0;
    for (const SketchCard& c : s.cards) root->addChild(cardNode(c, card, i++));
    i = 0;
    for (const SketchPanel& p : s.panels) {
        auto n = imageNode("img_panel" + std::to_string(i++), p.at, p.size, "", p.color);
        auto* img = n->get<engine::Image>();
        img->cornerRadius = 14;
        img->borderColor = Color::rgb(244, 233, 200);
        img->borderWidth = 3;
        img->lift = 0.5f;
        root->addChild(std::move(n));
    }
    i = 0;
    for (const SketchArrow& a : s.arrows) root->addChild(arrowNode(a, i++));
    i = 0;
    for (const SketchLabel& l : s.labels) root->addChild(labelNode(l, i++));
    return root;
}

}  // namespace table

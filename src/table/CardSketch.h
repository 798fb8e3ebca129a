#pragma once
// A small still picture of the table, drawn with the game's own card art:
// cards (face up or down, lit or not), empty piles, arrows for moves and
// labels. The rules page and the guided game show such pictures; they are
// nodes of the scene, so they scroll with their page and are painted at the
// window's real size like the table's own cards.
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/Ui.h"

namespace table {

// Positions are centres in sketch units, origin at the sketch's centre, y up.
struct SketchCard {
    int suit = 0;   // 0 diamonds, 1 hearts, 2 clubs, 3 spades
    int value = 0;  // 0 ace .. 12 king
    int owner = 1;
    engine::Vec2 at;
    bool faceDown = false;
    // A lit card: the glow the table gives a card to play (gold) or a missed one (red).
    enum class Light { None, Play, Missed } light = Light::None;
};

struct SketchPile {  // an empty pile: the outline of its place
    engine::Vec2 at;
};

struct SketchArrow {  // a move, from one place to another
    engine::Vec2 from, to;
    bool refused = false;  // drawn red and dashed-looking: a move taken back
};

struct SketchLabel {
    std::string text;
    engine::Vec2 at;
    engine::Vec2 size;
    float fontSize = 20;
    bool bold = false;
    engine::Align align = engine::Align::Center;
    engine::Color color = engine::Color::rgb(27, 27, 27);
};

struct SketchPanel {  // a plain rounded box behind labels, as the table's panels look
    engine::Vec2 at;
    engine::Vec2 size;
    engine::Color color = engine::Color::rgb(14, 90, 52);
};

struct CardSketch {
    std::string name;  // the node's name
    engine::Vec2 size;
    float cardWidth = 56;  // a card's height follows the card art's proportions
    std::vector<SketchPile> piles;
    std::vector<SketchCard> cards;  // drawn in order: later ones lie on top
    std::vector<SketchPanel> panels;
    std::vector<SketchArrow> arrows;
    std::vector<SketchLabel> labels;
};

// The card's height for a sketch's card width.
float sketchCardHeight(float cardWidth);

// The sketch as a node tree on a felt-coloured ground, not yet in any tree.
// Nothing in it takes presses: a scroll drag passes through it.
engine::Node::Ptr buildCardSketch(const CardSketch& sketch);

}  // namespace table

#pragma once
// Frames drawn over the table to show a card's possible places, the last
// moves of the computer or a refused drop: pictureless rounded rectangles
// that take no presses, placed in world units.
#include <string>

#include "engine/Math.h"
#include "engine/Node.h"

namespace table {

// A new hidden frame under `layer`.
engine::Node* addOverlayFrame(engine::Node& layer, const std::string& name);

struct FrameStyle {
    engine::Color fill;
    engine::Color border;
    float borderWidth = 0;
    float padding = 0;  // grown beyond the rect on every side
    float cornerRadius = 12;
};

// Shows the frame around `around` in this style.
void showOverlayFrame(engine::Node& frame, const engine::Rect& around, const FrameStyle& style);

// Where a card put on `pile` would be seen: its top card, or, while it is
// empty, the outline the table draws for it ("img_mark_" + its name) or the
// pile's own rect.
engine::Rect restingRect(const engine::Node& pile);

engine::Color withAlpha(engine::Color c, float alpha);

// The highlights' colours, and the two frames that show where a card would
// land, shared by a held card's drop places and the hint.
inline constexpr engine::Color kHighlightGold{0.95f, 0.79f, 0.30f, 1};
inline constexpr engine::Color kHighlightPale{1.0f, 0.97f, 0.80f, 1};
inline const FrameStyle kLandingGlow{withAlpha(kHighlightPale, 0.30f), withAlpha(kHighlightPale, 1.0f), 6, 13, 17};
inline const FrameStyle kLandingHalo{withAlpha(kHighlightGold, 0.45f), withAlpha(kHighlightGold, 0.0f), 0, 26, 28};

}  // namespace table

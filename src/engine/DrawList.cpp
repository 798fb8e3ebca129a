/*
 * Flattens a node tree into a list of image and text items, parents before their children, and
 * hashes the result. build() clears the list, lets walk() append what is active and not fully
 * transparent, then hashes the background, the canvas size and the items in order. Equal content
 * gives an equal hash, so a change can be noticed without comparing items.
 */
#include "engine/DrawList.h"

#include <cmath>
#include <cstring>

#include "engine/Node.h"

namespace engine {

namespace {

struct Hasher {
    uint64_t h = 1469598103934665603ull;
    void bytes(const void* p, std::size_t n) {
        auto* c = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ c[i]) * 1099511628211ull;
    }
    void f(float v) { bytes(&v, sizeof v); }
    // The closing zero byte separates neighbouring strings, so "ab", "c" and "a", "bc" feed
    // different bytes.
    void s(const std::string& v) { bytes(v.data(), v.size()), bytes("\0", 1); }
    void rect(const Rect& r) { f(r.center.x), f(r.center.y), f(r.size.x), f(r.size.y); }
    void color(const Color& c) { f(c.r), f(c.g), f(c.b), f(c.a); }
};

// A new DrawItem field that affects the picture must be added here too, or changing it leaves the
// hash as it was.
void hashItem(Hasher& h, const DrawItem& it) {
    h.bytes(&it.kind, sizeof it.kind);
    h.rect(it.rect);
    h.bytes(&it.clipped, 1);
    if (it.clipped) h.rect(it.clip);
    h.color(it.color);
    h.bytes(&it.upsideDown, 1);
    if (it.kind == DrawItem::Kind::Image) {
        h.s(it.picture), h.f(it.cornerRadius), h.color(it.borderColor), h.f(it.borderWidth), h.f(it.lift), h.bytes(&it.tintAsGlow, 1);
    } else {
        h.s(it.text), h.f(it.fontSize), h.bytes(&it.align, sizeof it.align), h.bytes(&it.valign, sizeof it.valign);
        h.bytes(&it.bold, 1), h.bytes(&it.wrap, 1);
    }
}

Rect intersect(const Rect& a, const Rect& b) {
    float l = std::max(a.left(), b.left()), r = std::min(a.right(), b.right());
    float bo = std::max(a.bottom(), b.bottom()), t = std::min(a.top(), b.top());
    // Spans 0 to 10 and 6 to 20 give centre 8 and width 4. Rectangles that do not meet give size
    // 0, which clips everything.
    return Rect{{(l + r) / 2, (bo + t) / 2}, {std::max(0.0f, r - l), std::max(0.0f, t - bo)}};
}

DrawItem placed(DrawItem::Kind kind, const Rect& r, bool clipped, const Rect& clip, Color color) {
    DrawItem it;
    it.kind = kind;
    it.rect = r;
    it.clipped = clipped;
    it.clip = clip;
    it.color = color;
    return it;
}

void walk(const Node& n, std::vector<DrawItem>& out, bool clipped, Rect clip) {
    if (!n.activeSelf()) return;
    Rect r = n.worldRect();
    const Vec2 scale = n.worldScale();
    // Negative on both axes is a half turn; a mirror on one axis does not count.
    const bool upsideDown = scale.x < 0 && scale.y < 0;
    auto* sel = n.get<Selectable>();
    // Dimming reaches the image and text on this same node, not those of its children.
    bool dim = sel && !sel->interactable && sel->dimWhenDisabled;
    if (auto* img = n.get<Image>(); img && img->color.a > 0) {
        Color c = img->color;
        if (dim) c = {c.r * 0.55f, c.g * 0.55f, c.b * 0.55f, c.a * 0.8f};
        DrawItem it = placed(DrawItem::Kind::Image, r, clipped, clip, c);
        it.upsideDown = upsideDown;
        it.picture = img->picture;
        it.cornerRadius = img->cornerRadius;
        it.borderColor = img->borderColor;
        it.borderWidth = img->borderWidth;
        it.lift = img->lift;
        it.tintAsGlow = img->tintAsGlow;
        out.push_back(std::move(it));
    }
    if (auto* txt = n.get<Text>(); txt && !txt->text.empty() && txt->color.a > 0) {
        Color c = txt->color;
        if (dim) c.a *= 0.6f;
        DrawItem it = placed(DrawItem::Kind::Text, r, clipped, clip, c);
        it.text = txt->text;
        it.upsideDown = upsideDown;
        // The absolute value keeps the size positive on a turned node.
        it.fontSize = txt->fontSize * std::fabs(scale.y);
        it.align = txt->align;
        it.valign = txt->valign;
        it.bold = txt->bold;
        it.wrap = txt->wrap;
        out.push_back(std::move(it));
    }
    // Set after the node's own items, so it confines only the children. Nested clips intersect,
    // and `clip` is passed by value, so siblings are unaffected.
    if (n.get<ScrollView>() || n.get<ClipChildren>()) {
        clip = clipped ? intersect(clip, r) : r;
        clipped = true;
    }
    for (auto& c : n.children()) walk(*c, out, clipped, clip);
}

}  // namespace

uint64_t drawItemHash(const DrawItem& item) {
    Hasher h;
    hashItem(h, item);
    return h.h;
}

void DrawList::build(const Node& root) {
    items.clear();
    canvasSize = root.size();
    walk(root, items, false, {});
    Hasher h;
    h.color(background);
    h.f(canvasSize.x), h.f(canvasSize.y);
    for (auto& it : items) hashItem(h, it);
    hash = h.h;
}

}  // namespace engine

#include "engine/Keyboard.h"

#include <algorithm>
#include <cmath>

#include "engine/Input.h"
#include "engine/Ui.h"

namespace engine {

namespace {

constexpr Color kRingEdge{0.05f, 0.08f, 0.06f, 0.9f};
constexpr float kEdgeWidth = 2;
// Targets whose centres lie this close in height read as one row.
constexpr float kRowTolerance = 30;

// A popup's box grows from nothing when it opens: its controls take the
// focus once it stands at its size, so that the focus lands where the
// player will see it, not on whatever was first reachable.
constexpr float kOpenScale = 0.98f;

bool reachable(Node& root, Node& n) {
    const Rect r = n.worldRect();
    const Vec2 scale = n.worldScale();
    if (std::fabs(scale.x) < kOpenScale || std::fabs(scale.y) < kOpenScale) return false;
    Selectable* hit = Input::pressTarget(root, r.center);
    return hit && hit->node() == &n;
}

void collectControls(Node& root, Node& n, std::vector<FocusTarget>& out) {
    if (!n.activeSelf() || n.destroyPending()) return;
    if (auto* s = n.get<Selectable>(); s && s->focusable && s->interactable && reachable(root, n))
        out.push_back(FocusTarget{n.handle(), n.worldRect(), {}, false});
    for (auto& c : n.children()) collectControls(root, *c, out);
}

// Top to bottom, then left to right within a row.
void readingOrder(std::vector<FocusTarget>& all) {
    std::stable_sort(all.begin(), all.end(),
                     [](const FocusTarget& a, const FocusTarget& b) { return a.rect.center.y > b.rect.center.y; });
    for (std::size_t i = 0; i < all.size();) {
        std::size_t end = i + 1;
        while (end < all.size() && all[i].rect.center.y - all[end].rect.center.y <= kRowTolerance) ++end;
        std::stable_sort(all.begin() + long(i), all.begin() + long(end),
                         [](const FocusTarget& a, const FocusTarget& b) { return a.rect.center.x < b.rect.center.x; });
        i = end;
    }
}

Node* ringNode(Node& ring) { return ring.childCount() ? ring.child(0) : nullptr; }

Image* borderOnly(Node& n, Color c, float width) {
    auto* img = n.add<Image>();
    img->color = {0, 0, 0, 0.004f};  // no fill to see, but drawn: an image with none is left out
    img->borderColor = c;
    img->borderWidth = width;
    img->cornerRadius = 12;
    img->raycastTarget = false;
    return img;
}

}  // namespace

std::vector<FocusTarget> Keyboard::targets(Node& root) const {
    std::vector<FocusTarget> all;
    for (const auto& source : sources_) source(all);
    collectControls(root, root, all);
    readingOrder(all);
    return all;
}

const FocusTarget* Keyboard::current(const std::vector<FocusTarget>& all) const {
    Node* f = focused();
    for (const FocusTarget& t : all)
        if (t.node.lock().get() == f && f) return &t;
    return nullptr;
}

const FocusTarget* Keyboard::start(const std::vector<FocusTarget>& all) const {
    for (const FocusTarget& t : all)
        if (t.startHere) return &t;
    return all.empty() ? nullptr : &all.front();
}

const FocusTarget* Keyboard::nearest(const std::vector<FocusTarget>& all, const std::optional<Rect>& to) const {
    if (!to) return start(all);
    const FocusTarget* best = nullptr;
    float bestDistance = 0;
    for (const FocusTarget& t : all) {
        const Vec2 v = t.rect.center - to->center;
        const float d = v.x * v.x + v.y * v.y;
        if (!best || d < bestDistance) best = &t, bestDistance = d;
    }
    return best;
}

std::optional<Rect> Keyboard::ringRect() const {
    if (!ringShown()) return std::nullopt;
    return ringRect_;
}

// A player on the keyboard stays there: the next screen shows its ring at
// once, where that screen starts.
void Keyboard::clear() {
    sources_.clear();
    handlers_.clear();
    pointerListeners_.clear();
    focused_.reset();
    ring_.reset();
    ringRect_.reset();
    lastRect_.reset();
    ringColor_ = kFocusRingColor;
}

// The ring joins the screen's tree only once a key is used, always on top.
Node& Keyboard::ringOn(Node& root) {
    if (auto ring = ring_.lock()) return *ring;
    Node* ring = root.addChild(Node::create());
    borderOnly(*ring, kRingEdge, kRingWidth + 2 * kEdgeWidth);
    Node* inner = ring->addChild(Node::create());
    borderOnly(*inner, ringColor_, kRingWidth);
    ring_ = ring->handle();
    return *ring;
}

void Keyboard::frame(Node& root, Input& input) {
    if (input.pointerPressedThisFrame()) {
        shown_ = false;
        for (auto& listener : pointerListeners_) listener();
    }
    const bool typing = typing_;
    typing_ = false;
    for (const KeyPress& k : input.keys()) handle(root, k, typing);
    placeRing(root);
}

void Keyboard::handle(Node& root, const KeyPress& k, bool typing) {
    if (typing && (k.is(Key::Space) || k.is(Key::Enter) || (k.key == Key::Letter && !k.ctrl))) return;
    for (auto& h : handlers_)
        if (h(k)) return;
    const bool moves = k.is(Key::Tab) || k.is(Key::Left) || k.is(Key::Right) || k.is(Key::Up) || k.is(Key::Down);
    const bool presses = (k.is(Key::Enter) || k.is(Key::Space)) && !k.repeat;
    if (!moves && !presses) return;
    std::vector<FocusTarget> all = targets(root);
    const FocusTarget* now = current(all);
    // The first key shows where the focus is before anything moves or is pressed.
    if (!shown_ || !now) {
        if (!now)
            if (const FocusTarget* s = start(all)) focused_ = s->node;
        shown_ = true;
        return;
    }
    if (presses) return press(*now);
    if (k.is(Key::Tab)) return step(all, k.shift ? -1 : 1);
    const Vec2 dir = k.is(Key::Left) ? Vec2{-1, 0} : k.is(Key::Right) ? Vec2{1, 0} : k.is(Key::Up) ? Vec2{0, 1} : Vec2{0, -1};
    toward(all, dir);
}

void Keyboard::step(const std::vector<FocusTarget>& all, int by) {
    const FocusTarget* now = current(all);
    if (!now || all.empty()) return;
    const long n = long(all.size());
    const long at = long(now - all.data());
    focused_ = all[std::size_t(((at + by) % n + n) % n)].node;
}

// The nearest target whose centre lies in that direction, straying sideways
// counting double.
void Keyboard::toward(const std::vector<FocusTarget>& all, Vec2 d) {
    const FocusTarget* now = current(all);
    if (!now) return;
    const Vec2 from = now->rect.center;
    const FocusTarget* best = nullptr;
    float bestScore = 0;
    for (const FocusTarget& t : all) {
        if (&t == now) continue;
        const Vec2 v = t.rect.center - from;
        const float along = v.x * d.x + v.y * d.y;
        const float aside = std::fabs(v.x * d.y - v.y * d.x);
        if (along <= 1 || aside > along * 3) continue;
        const float score = along + 2 * aside;
        if (!best || score < bestScore) best = &t, bestScore = score;
    }
    if (best) focused_ = best->node;
}

void Keyboard::press(const FocusTarget& t) {
    if (t.activate) return t.activate();
    auto n = t.node.lock();
    if (!n) return;
    if (auto* b = n->get<Button>())
        b->click();
    else if (auto* tg = n->get<Toggle>())
        tg->setIsOn(!tg->isOn());
}

// The ring follows its target every frame (cards move, popups open) and
// leaves when the target can no longer be reached.
void Keyboard::placeRing(Node& root) {
    ringRect_.reset();
    if (shown_) {
        std::vector<FocusTarget> all = targets(root);
        if (const FocusTarget* now = current(all))
            ringRect_ = now->rect;
        else if (const FocusTarget* near = nearest(all, lastRect_))  // it went away, or a popup covered it
            focused_ = near->node, ringRect_ = near->rect;
    }
    if (ringRect_) lastRect_ = *ringRect_;
    auto shownRing = ring_.lock();
    if (!ringRect_) {
        if (shownRing) shownRing->setActive(false);
        return;
    }
    Node* ring = &ringOn(root);
    ring->setActive(true);
    if (root.lastChild() != ring) ring->setParent(&root, false);
    const Vec2 size = ringRect_->size + Vec2{2 * kRingPadding, 2 * kRingPadding};
    ring->setWorldPosition(ringRect_->center);
    ring->setSize(size);
    if (Node* inner = ringNode(*ring)) {
        inner->setSize(size - Vec2{2 * kEdgeWidth, 2 * kEdgeWidth});
        inner->setPosition({0, 0});
        inner->get<Image>()->borderColor = ringColor_;
    }
}

}  // namespace engine

/*
 * Turns queued pointer events into touches with phases and finds the element in the node tree that
 * takes a press. Events are only stored when they arrive; beginFrame() replays them in order and
 * calls press(), drag() and release(), which share the pressed element and the scroll view as weak
 * handles. An event that would give a finger a second phase change ends the replay, and the rest
 * of the queue waits for the next frame.
 */
#include "engine/Input.h"

#include <algorithm>
#include <cmath>

#include "engine/Ui.h"

namespace engine {

float Viewport::scale() const {
    // The smaller ratio fits the whole canvas into the window and leaves margins on the other
    // axis: a 1440x1280 window with a 720x1280 canvas gives min(2, 1) = 1, and the window's left
    // edge is then x = -720, outside the canvas.
    return std::min(windowSize.x / canvasSize.x, windowSize.y / canvasSize.y);
}

Vec2 Viewport::toCanvas(Vec2 px) const {
    float s = scale();
    return {(px.x - windowSize.x / 2) / s, (windowSize.y / 2 - px.y) / s};
}

Vec2 Viewport::toWindow(Vec2 c) const {
    float s = scale();
    return {windowSize.x / 2 + c.x * s, windowSize.y / 2 - c.y * s};
}

void Input::pointerDown(int finger, Vec2 px) { queue_.push_back({Event::Down, finger, px}); }
void Input::pointerMove(int finger, Vec2 px) { queue_.push_back({Event::Move, finger, px}); }
void Input::pointerUp(int finger, Vec2 px) { queue_.push_back({Event::Up, finger, px}); }
void Input::wheel(Vec2 px, float units) { queue_.push_back({Event::Wheel, 0, px, units}); }

void Input::reset() {
    queue_.clear();
    keyQueue_.clear();
    keys_.clear();
    pressedThisFrame_ = false;
    // A finger still down is forgotten: its later moves and release match no touch and are dropped
    // until it goes down again.
    touches_.clear();
    selected_.reset();
    pressed_.reset();
    scrolling_.reset();
}

namespace {

bool clippedAway(const Node& n, Vec2 p) {
    for (const Node* a = n.parent(); a; a = a->parent())
        if (a->get<ScrollView>() && !a->worldRect().contains(p)) return true;
    return false;
}

// Reverse drawing order: later siblings and children lie on top.
Node* hitBelow(Node& n, Vec2 p) {
    if (!n.activeSelf()) return nullptr;
    for (auto it = n.children().rbegin(); it != n.children().rend(); ++it)
        if (Node* h = hitBelow(**it, p)) return h;
    bool takesPresses = false;
    if (auto* img = n.get<Image>()) takesPresses = img->raycastTarget;
    if (auto* txt = n.get<Text>()) takesPresses = takesPresses || txt->raycastTarget;
    if (takesPresses && n.worldRect().contains(p) && !clippedAway(n, p)) return &n;
    return nullptr;
}

// Zero inside; for a 20x20 rectangle at the origin, the point (13, 14) lies 3 and 4 outside, so
// the result is 5.
float distanceOutside(const Rect& r, Vec2 p) {
    float dx = std::max(0.0f, std::fabs(p.x - r.center.x) - r.size.x / 2);
    float dy = std::max(0.0f, std::fabs(p.y - r.center.y) - r.size.y / 2);
    return std::hypot(dx, dy);
}

// The same walk, also noting the interactable element nearest to p among
// those whose touch area (the drawing grown to minSide on each axis) holds p
// and that lie above the element hit.
struct SlackHit {
    Vec2 p;
    float minSide;
    Selectable* nearest = nullptr;
    float nearestDistance = 0;

    Node* walk(Node& n) {
        if (!n.activeSelf()) return nullptr;
        for (auto it = n.children().rbegin(); it != n.children().rend(); ++it)
            if (Node* h = walk(**it)) return h;
        bool takesPresses = false;
        if (auto* img = n.get<Image>()) takesPresses = img->raycastTarget;
        if (auto* txt = n.get<Text>()) takesPresses = takesPresses || txt->raycastTarget;
        Rect drawn = n.worldRect();
        // A hit ends the walk, so the elements noted so far are those drawn above it.
        if (takesPresses && drawn.contains(p) && !clippedAway(n, p)) return &n;
        if (auto* s = n.get<Selectable>(); s && s->interactable) note(*s, drawn);
        return nullptr;
    }

    void note(Selectable& s, const Rect& drawn) {
        Rect area{drawn.center, {std::max(drawn.size.x, minSide), std::max(drawn.size.y, minSide)}};
        if (!area.contains(p) || clippedAway(*s.node(), p)) return;
        float d = distanceOutside(drawn, p);
        // On a tie the first one noted stays, which is the one drawn on top.
        if (!nearest || d < nearestDistance) nearest = &s, nearestDistance = d;
    }
};

}  // namespace

Node* Input::topHit(Node& root, Vec2 p) { return hitBelow(root, p); }

Selectable* Input::pressTarget(Node& root, Vec2 p, float minSide) {
    SlackHit slack{p, minSide};
    Node* hit = minSide > 0 ? slack.walk(root) : topHit(root, p);
    auto* s = hit ? hit->getInParents<Selectable>() : nullptr;
    // A direct interactable hit wins; otherwise the nearest noted element, which is null when
    // minSide is 0 because no slack walk took place.
    if (s && s->interactable) return s;
    return slack.nearest;
}

// At scale 0.5, 44 window pixels are 88 canvas units.
float Input::minTargetSide(const Viewport& vp) { return kMinTargetPx / vp.scale(); }

void Input::press(Node& root, const Viewport& vp, const Touch& t) {
    Vec2 p = vp.toCanvas(t.position);
    Selectable* target = pressTarget(root, p, minTargetSide(vp));
    pressed_ = target ? target->node()->handle() : Node::Handle{};
    selected_ = pressed_;
    scrolling_.reset();
    // The scroll view is sought at the exact point, without slack, and remembered beside the
    // pressed element, so the same touch can still become either a click or a scroll.
    if (Node* hit = topHit(root, p))
        if (auto* sv = hit->getInParents<ScrollView>()) scrolling_ = sv->node()->handle();
}

void Input::release(Node& root, const Viewport& vp, const Touch& t) {
    auto pressed = pressed_.lock();
    pressed_.reset();
    scrolling_.reset();
    if (!pressed || pressed->destroyPending() || !pressed->activeInHierarchy()) return;
    // Looked up again with the same slack as the press, so the click counts only if the release
    // would reach the same element; sliding off it cancels the click.
    Selectable* target = pressTarget(root, vp.toCanvas(t.position), minTargetSide(vp));
    if (!target || target->node() != pressed.get()) return;
    if (auto* b = dynamic_cast<Button*>(target))
        b->click();
    else if (auto* tg = dynamic_cast<Toggle*>(target))
        tg->setIsOn(!tg->isOn());
}

void Input::drag(Node&, const Viewport& vp, const Touch& t, Vec2 fromPx) {
    auto sv = scrolling_.lock();
    if (!sv) return;
    // Canvas y points up, so a finger moving up 10 pixels at scale 2 gives +5.
    float dy = vp.toCanvas(t.position).y - vp.toCanvas(fromPx).y;
    if (auto* view = sv->get<ScrollView>()) view->scrollBy(dy);
    // A scroll drag is not a click on what lies under the finger.
    if (std::fabs(dy) > 0) pressed_.reset();
}

void Input::beginFrame(Node& root, const Viewport& vp) {
    frameText_ = std::move(pendingText_);
    pendingText_.clear();
    // Settle last frame's phases.
    touches_.erase(std::remove_if(touches_.begin(), touches_.end(),
                                  [](const Touch& t) { return t.phase == TouchPhase::Ended; }),
                   touches_.end());
    for (auto& t : touches_) t.phase = TouchPhase::Stationary;
    keys_ = std::move(keyQueue_);
    keyQueue_.clear();
    pressedThisFrame_ = false;

    // An element that can no longer be pressed is no longer selected.
    if (Node* sel = selected()) {
        auto* s = sel->get<Selectable>();
        if (!s || !s->interactable || !sel->activeInHierarchy() || sel->destroyPending()) selected_.reset();
    }

    std::vector<int> changed;  // fingers whose phase changed this frame
    while (!queue_.empty()) {
        Event e = queue_.front();
        if (e.kind == Event::Wheel) {
            queue_.pop_front();
            if (Node* hit = topHit(root, vp.toCanvas(e.px)))
                if (auto* sv = hit->getInParents<ScrollView>()) sv->scrollBy(e.amount);
            continue;
        }
        bool alreadyChanged = std::find(changed.begin(), changed.end(), e.finger) != changed.end();
        auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.fingerId == e.finger; });
        if (e.kind == Event::Down) {
            // A release and a new press arriving together show Ended now and Began in the next
            // frame. The break holds back other fingers' events too, which keeps the order.
            if (alreadyChanged) break;  // leave it for the next frame
            queue_.pop_front();
            if (it != touches_.end()) continue;  // already down
            touches_.push_back({e.finger, e.px, TouchPhase::Began});
            changed.push_back(e.finger);
            pressedThisFrame_ = true;
            press(root, vp, touches_.back());
        } else if (e.kind == Event::Move) {
            // A move without a touch, such as a mouse with no button held, is dropped.
            if (it == touches_.end()) {
                queue_.pop_front();
                continue;
            }
            if (it->phase == TouchPhase::Ended) break;
            queue_.pop_front();
            Vec2 from = it->position;
            it->position = e.px;
            // Began is kept, so a press that moves at once is still seen as a press. Moves are not
            // entered in changed, so a held finger may move and be released in one frame.
            if (it->phase != TouchPhase::Began) it->phase = TouchPhase::Moved;
            drag(root, vp, *it, from);
        } else {
            if (it == touches_.end()) {
                queue_.pop_front();
                continue;
            }
            // A quick tap stops here: Began in this frame, Ended in the next. The waiting event
            // keeps idle() false, so the engine does not rest in between.
            if (alreadyChanged) break;
            queue_.pop_front();
            it->position = e.px;
            it->phase = TouchPhase::Ended;
            changed.push_back(e.finger);
            release(root, vp, *it);
        }
    }
}

}  // namespace engine

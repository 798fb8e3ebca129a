/*
 * Moves node properties from the value read at the start to a target, as a function of the time
 * passed to update(). Tweens hold node handles, so one whose node has died or is about to be
 * destroyed is dropped without its callback. Times passed to start(), retarget() and update() must
 * come from the same clock.
 */
#include "engine/Tween.h"

#include <cmath>

#include <algorithm>

namespace engine {

Vec2 TweenSystem::read(const Node& n, TweenProperty p) {
    switch (p) {
        case TweenProperty::Position: return n.worldPosition();
        case TweenProperty::LocalPosition: return n.localPosition();
        case TweenProperty::Scale: return n.scale();
    }
    return {};
}

void TweenSystem::write(Node& n, TweenProperty p, Vec2 v) {
    switch (p) {
        case TweenProperty::Position: n.setWorldPosition(v); break;
        case TweenProperty::LocalPosition: n.setLocalPosition(v); break;
        case TweenProperty::Scale: n.setScale(v); break;
    }
}

TweenId TweenSystem::start(Node& node, TweenProperty prop, Vec2 target, double duration, double now,
                           std::function<void()> onComplete, Ease ease) {
    TweenId id = nextId_++;
    // A negative duration counts as zero, so the tween completes at the next update.
    tweens_.push_back({id, node.handle(), prop, read(node, prop), target, now, now + std::max(0.0, duration),
                       ease, std::move(onComplete)});
    return id;
}

void TweenSystem::cancel(TweenId id) {
    tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), [&](const Tween& t) { return t.id == id; }),
                  tweens_.end());
}

void TweenSystem::cancelAll(const Node& node, TweenProperty prop) {
    tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(),
                                 [&](const Tween& t) {
                                     // A dead node locks to null, which never equals the address
                                     // of a live one.
                                     auto n = t.node.lock();
                                     return n.get() == &node && t.prop == prop;
                                 }),
                  tweens_.end());
}

bool TweenSystem::active(const Node& node) const {
    return std::any_of(tweens_.begin(), tweens_.end(), [&](const Tween& t) { return t.node.lock().get() == &node; });
}

void TweenSystem::retarget(const Node& node, TweenProperty prop, Vec2 target, double now) {
    for (Tween& t : tweens_) {
        auto n = t.node.lock();
        if (n.get() != &node || t.prop != prop) continue;
        t.from = read(*n, prop);
        t.to = target;
        // The end stays: a tween over 0 to 2 s retargeted at 1.5 covers the new way in 0.5 s. The
        // min keeps the span from turning negative when the end has already passed.
        t.start = std::min(now, t.end);
    }
}

bool TweenSystem::heading(const Node& node, TweenProperty prop, Vec2 target) const {
    return std::any_of(tweens_.begin(), tweens_.end(), [&](const Tween& t) {
        return t.prop == prop && t.node.lock().get() == &node && std::fabs(t.to.x - target.x) < 1e-3f &&
               std::fabs(t.to.y - target.y) < 1e-3f;
    });
}

void TweenSystem::update(double now) {
    // Callbacks run from these copies after the erase below, so they may start or cancel tweens
    // without disturbing the loop over tweens_.
    std::vector<Tween> finished;
    for (auto& t : tweens_) {
        auto n = t.node.lock();
        if (!n || n->destroyPending()) {
            // A negative end marks the tween for the erase below.
            t.end = -1;  // dropped silently
            continue;
        }
        double span = t.end - t.start;
        float k = span <= 0 ? 1.0f : static_cast<float>(std::clamp((now - t.start) / span, 0.0, 1.0));
        // Uses the same tolerance as the erase, so a tween is written at its exact target before
        // it is removed.
        if (now + 1e-9 >= t.end) k = 1.0f;
        // OutQuad starts fast and slows down: halfway in time, k = 0.5 gives 0.75 of the way.
        float e = t.ease == Ease::OutQuad ? 1 - (1 - k) * (1 - k) : k;
        write(*n, t.prop, lerp(t.from, t.to, e));
        if (k >= 1.0f) finished.push_back(t);
    }
    tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(),
                                 [&](const Tween& t) { return t.end < 0 || now + 1e-9 >= t.end; }),
                  tweens_.end());
    // Must be stable: tweens_ is in starting order, which decides between equal end times.
    std::stable_sort(finished.begin(), finished.end(), [](const Tween& a, const Tween& b) { return a.end < b.end; });
    for (auto& t : finished)
        if (t.onComplete) t.onComplete();
}

}  // namespace engine

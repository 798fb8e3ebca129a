#pragma once
// Tweens of a node's world position, local position or scale over a duration,
// with a completion callback. Tweens of one frame complete in the order of
// their end times, ties in the order they were started.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/Math.h"
#include "engine/Node.h"

namespace engine {

enum class TweenProperty { Position, LocalPosition, Scale };
enum class Ease { Linear, OutQuad };

using TweenId = uint64_t;

class TweenSystem {
public:
    TweenId start(Node& node, TweenProperty prop, Vec2 target, double duration, double now,
                  std::function<void()> onComplete = {}, Ease ease = Ease::Linear);
    void cancel(TweenId id);
    void cancelAll(const Node& node, TweenProperty prop);
    bool active(const Node& node) const;
    // Sends the running tweens of `prop` on `node` to `target` instead, from
    // where the node stands now, ending when they would have ended.
    void retarget(const Node& node, TweenProperty prop, Vec2 target, double now);
    // Whether a tween of `prop` on `node` is already on its way to `target`.
    bool heading(const Node& node, TweenProperty prop, Vec2 target) const;
    std::size_t count() const { return tweens_.size(); }
    void update(double now);
    void clear() { tweens_.clear(); }

private:
    struct Tween {
        TweenId id;
        Node::Handle node;
        TweenProperty prop;
        Vec2 from, to;
        double start, end;
        Ease ease;
        std::function<void()> onComplete;
    };
    static Vec2 read(const Node& n, TweenProperty p);
    static void write(Node& n, TweenProperty p, Vec2 v);
    std::vector<Tween> tweens_;
    TweenId nextId_ = 1;
};

}  // namespace engine

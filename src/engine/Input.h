#pragma once
// One pointer model for mouse and touch. The platform reports fingers (the
// mouse is finger 0, touch fingers are their id + 1); once per frame
// beginFrame() turns queued events into touches with phases, at most one
// phase change per finger and frame, so a quick tap is still seen as a press
// in one frame and a release in the next.
//
// Presses go to the topmost visible element under the pointer that takes
// presses; if that element (or an ancestor) is an interactable button or
// toggle it becomes the selected element, otherwise nothing is selected, so a
// full-screen blocking layer takes every press. A release over the pressed
// element clicks it. Small elements take presses a little around them too
// (see kMinTargetPx).
#include <deque>
#include <string>
#include <vector>

#include "engine/Keys.h"
#include "engine/Math.h"
#include "engine/Node.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
    int fingerId = 0;
    Vec2 position;  // window pixels, origin top-left
    TouchPhase phase = TouchPhase::Began;
};

// Maps window pixels to canvas units (origin at the canvas centre, y up).
struct Viewport {
    Vec2 windowSize{720, 1280};
    Vec2 canvasSize{720, 1280};
    float scale() const;
    Vec2 toCanvas(Vec2 px) const;
    Vec2 toWindow(Vec2 canvas) const;
};

class Selectable;

class Input {
public:
    void pointerDown(int finger, Vec2 px);
    void pointerMove(int finger, Vec2 px);
    void pointerUp(int finger, Vec2 px);
    void wheel(Vec2 px, float canvasUnits);
    // Typed text (UTF-8); "\b" is a backspace, "\n" the return key.
    void typeText(const std::string& text) { pendingText_ += text; }
    // What was typed before this frame.
    const std::string& typedText() const { return frameText_; }
    void keyDown(const KeyPress& k) { keyQueue_.push_back(k); }

    // Applies queued events, delivers clicks and scroll drags.
    void beginFrame(Node& root, const Viewport& viewport);

    int touchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& touch(int i) const { return touches_.at(static_cast<std::size_t>(i)); }
    Node* selected() const { return selected_.lock().get(); }
    void setSelected(Node* n) { selected_ = n ? n->handle() : Node::Handle{}; }
    bool idle() const { return touches_.empty() && queue_.empty(); }
    // The keys pressed since the last frame, in order.
    const std::vector<KeyPress>& keys() const { return keys_; }
    // A pointer went down in this frame.
    bool pointerPressedThisFrame() const { return pressedThisFrame_; }
    void reset();

    // A finger's touch area: every interactable element takes presses at
    // least this many window pixels wide and tall around its centre, however
    // small it is drawn (44, the size platforms ask of touch targets, in CSS
    // pixels in a browser).
    static constexpr float kMinTargetPx = 44;
    static float minTargetSide(const Viewport& viewport);  // in canvas units

    // The element a press at this canvas point would reach (nullptr if none
    // or if a non-interactable element lies on top). With minSide (canvas
    // units), a press beside a smaller element still reaches it when nothing
    // interactable is hit and no element drawn over it is hit either; among
    // several, the one drawn nearest to the point.
    static Selectable* pressTarget(Node& root, Vec2 canvasPoint, float minSide = 0);
    static Node* topHit(Node& root, Vec2 canvasPoint);

private:
    struct Event {
        enum Kind { Down, Move, Up, Wheel } kind;
        int finger;
        Vec2 px;
        float amount = 0;
    };
    void press(Node& root, const Viewport& vp, const Touch& t);
    void release(Node& root, const Viewport& vp, const Touch& t);
    void drag(Node& root, const Viewport& vp, const Touch& t, Vec2 fromPx);

    std::deque<Event> queue_;
    std::vector<KeyPress> keyQueue_;
    std::vector<KeyPress> keys_;
    bool pressedThisFrame_ = false;
    std::vector<Touch> touches_;
    Node::Handle selected_;
    Node::Handle pressed_;
    Node::Handle scrolling_;
    std::string pendingText_, frameText_;
};

}  // namespace engine

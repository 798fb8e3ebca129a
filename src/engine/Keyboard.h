#pragma once
// Play without a pointer: a visible focus that Tab, Shift+Tab and the arrow
// keys move between what can be pressed, and Enter or Space to press it.
//
// The focus goes only where a press would reach now: buttons and toggles that
// are visible, interactable and not covered (a popup's blocking layer takes
// the focus away from what lies below, as it takes the presses), plus the
// targets a screen adds of its own (the card table's piles). Tab follows
// reading order, top to bottom and left to right; an arrow goes to the
// nearest target that way. Enter or Space presses the focused element as a
// click would, or runs the target's own action.
//
// Keys that are not for the focus (Escape, letters, F11) go first to the
// handlers the screen added. The ring shows from the first key on, on this
// screen and the next ones, and hides at the next press of a pointer,
// keeping its place for the next key.
#include <functional>
#include <optional>
#include <vector>

#include "engine/Keys.h"
#include "engine/Math.h"
#include "engine/Node.h"

namespace engine {

class Input;

// The ring's own colour: bright against the felt, the cards and the panels,
// with a dark edge around it.
inline constexpr Color kFocusRingColor{1.0f, 0.84f, 0.25f, 1};

struct FocusTarget {
    Node::Handle node;
    Rect rect;                       // where the ring is drawn, canvas units
    std::function<void()> activate;  // Enter or Space; empty: press the node's button or toggle
    bool startHere = false;          // where the focus starts when nothing is focused
};

class Keyboard {
public:
    using TargetSource = std::function<void(std::vector<FocusTarget>&)>;
    using KeyHandler = std::function<bool(const KeyPress&)>;  // true: the key was used

    static constexpr float kRingPadding = 7;  // canvas units around the focused rect
    static constexpr float kRingWidth = 6;

    // What a screen adds; all of it is forgotten when the next scene loads.
    void addTargets(TargetSource source) { sources_.push_back(std::move(source)); }
    void addHandler(KeyHandler handler) { handlers_.push_back(std::move(handler)); }
    void addPointerListener(std::function<void()> fn) { pointerListeners_.push_back(std::move(fn)); }

    // Every target a key may reach now, in reading order.
    std::vector<FocusTarget> targets(Node& root) const;

    Node* focused() const { return focused_.lock().get(); }
    void focus(Node* n) { focused_ = n ? n->handle() : Node::Handle{}; }
    bool ringShown() const { return shown_ && focused(); }
    // The focused target as the ring shows it (none while the ring is hidden).
    std::optional<Rect> ringRect() const;
    // A text box that has the keyboard calls this every frame: the next
    // frame's Space, Enter and letters are its typing, not presses.
    void typingUntilNextFrame() { typing_ = true; }
    // The ring's colour: the screen may mark a state (a card in hand).
    void setRingColor(Color c) { ringColor_ = c; }

    // Phase 2 of a frame, after the pointer: the keys of this frame.
    void frame(Node& root, Input& input);
    // At a scene load: forget the old screen (not whether the ring shows).
    void clear();

private:
    void handle(Node& root, const KeyPress& k, bool typing);
    void step(const std::vector<FocusTarget>& all, int by);
    void toward(const std::vector<FocusTarget>& all, Vec2 direction);
    void press(const FocusTarget& t);
    const FocusTarget* current(const std::vector<FocusTarget>& all) const;
    const FocusTarget* start(const std::vector<FocusTarget>& all) const;
    const FocusTarget* nearest(const std::vector<FocusTarget>& all, const std::optional<Rect>& to) const;
    void placeRing(Node& root);
    Node& ringOn(Node& root);

    std::vector<TargetSource> sources_;
    std::vector<KeyHandler> handlers_;
    std::vector<std::function<void()>> pointerListeners_;
    Node::Handle focused_;
    Node::Handle ring_;
    std::optional<Rect> ringRect_;
    std::optional<Rect> lastRect_;  // where the ring was last drawn
    bool shown_ = false;
    bool typing_ = false;
    Color ringColor_ = kFocusRingColor;
};

}  // namespace engine

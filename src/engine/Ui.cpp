/*
 * Carries out pressing, switching and scrolling for the interface components. Button and Toggle
 * call a copy of their listener list, so a callback may add or remove listeners while it runs.
 * Toggle and ScrollView keep a state that update() carries over to a child node.
 */
#include "engine/Ui.h"

#include <algorithm>

#include "engine/Node.h"

namespace engine {

Button::ListenerId Button::addListener(std::function<void()> fn, std::string handlerName) {
    ListenerId id = nextId_++;
    listeners_.push_back({id, std::move(fn), std::move(handlerName)});
    return id;
}

void Button::removeListener(ListenerId id) {
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                    [&](const Listener& l) { return l.id == id; }),
                     listeners_.end());
}

void Button::click() {
    // Copy first: a listener may rebind the button's listeners.
    auto current = listeners_;
    for (auto& l : current) l.fn();
}

std::vector<std::string> Button::handlerNames() const {
    std::vector<std::string> names;
    for (auto& l : listeners_)
        if (!l.name.empty()) names.push_back(l.name);
    return names;
}

std::unique_ptr<Component> Button::clone() const {
    auto b = std::make_unique<Button>();
    b->interactable = interactable;
    b->dimWhenDisabled = dimWhenDisabled;
    b->focusable = focusable;
    return b;  // listeners are bound per instance, never copied
}

void Toggle::setIsOn(bool on) {
    // An unchanged value ends here, so a listener that sets the same value again does not start
    // another round.
    if (on == isOn_) return;
    isOn_ = on;
    auto current = listeners_;
    for (auto& l : current) l(on);
}

void Toggle::setIsOnWithoutNotify(bool on) { isOn_ = on; }

void Toggle::addListener(Listener fn, std::string handlerName) {
    listeners_.push_back(std::move(fn));
    if (!handlerName.empty()) handlerNames_.push_back(std::move(handlerName));
}

void Toggle::update() {
    if (Node* g = node()->findChild(graphicName)) g->setActive(isOn_);
}

void ScrollView::setVerticalNormalizedPosition(float v) {
    position_ = std::clamp(v, 0.0f, 1.0f);
    update();
}

void ScrollView::scrollBy(float units) {
    Node* content = node()->child(0);
    if (!content) return;
    float range = content->size().y - node()->size().y;
    // Content no taller than the view has nothing to scroll, and a range of 0 would be a divisor
    // below.
    if (range <= 0) return;
    setVerticalNormalizedPosition(position_ - units / range);
}

void ScrollView::update() {
    Node* content = node()->child(0);
    if (!content) return;
    float range = std::max(0.0f, content->size().y - node()->size().y);
    // Content top on the viewport top at 1, content bottom on its bottom at 0.
    float topAligned = (node()->size().y - content->size().y) / 2;
    // For content 500 high in a view 300 high, range is 200 and topAligned -100, so y runs from
    // -100 at position 1 to 100 at position 0.
    content->setLocalPosition({content->localPosition().x, topAligned + (1 - position_) * range});
}

}  // namespace engine

/*
 * Finds the parts of a carousel slot in the layout, and fits a name and a press action to them.
 * `from` hands out a slot once all its parts are found, so the other methods use the stored
 * pointers without testing them. Those pointers belong to the layout's nodes, which must outlive
 * the slot.
 */
#include "promotion/CarouselSlot.h"

#include <algorithm>

#include "engine/Node.h"
#include "engine/Platform.h"

namespace promotion {

namespace {

// Names longer than this are cut before they are measured at all.
constexpr std::size_t kMaxNameCharacters = 64;
constexpr const char* kEllipsis = "\u2026";

template <class T>
T* componentOf(engine::Node* node) {
    return node ? node->get<T>() : nullptr;
}

// Byte offsets at which the UTF-8 characters of `text` start.
std::vector<std::size_t> characterStarts(const std::string& text) {
    // Continuation bytes have the form 10xxxxxx and are passed over: "aéb" is four bytes long and
    // gives the starts 0, 1 and 3.
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < text.size(); ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) starts.push_back(i);
    return starts;
}

}  // namespace

std::optional<CarouselSlot> CarouselSlot::from(engine::Node& slot, std::string& problem) {
    CarouselSlot s;
    s.node_ = &slot;
    s.button_ = slot.get<engine::Button>();
    s.name_ = componentOf<engine::Text>(slot.child(0));
    engine::Node* badge = slot.child(1);
    s.badge_ = componentOf<engine::Button>(badge);
    s.badgeText_ = badge ? componentOf<engine::Text>(badge->child(0)) : nullptr;
    s.icon_ = componentOf<engine::Image>(slot.findChild("img_icon"));
    if (!s.icon_) s.icon_ = slot.get<engine::Image>();
    const std::string where = "slot '" + slot.name() + "' ";
    // The first missing part decides the message. `problem` is left untouched on success, which
    // lets findLayout use it as its loop condition.
    if (!s.button_ || !s.icon_) problem = where + "needs a button and an image";
    else if (!s.name_) problem = where + "needs a text as child 0";
    else if (!s.badge_ || !s.badgeText_) problem = where + "needs a badge button with a text as child 1";
    else return s;
    return std::nullopt;
}

void CarouselSlot::setName(const std::string& feedName, const engine::Platform& platform) {
    std::string name = feedName;  // one line: control characters become spaces
    // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative there and
    // be replaced as control characters.
    for (char& c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
    const float room = name_->node()->size().x;
    auto fits = [&](const std::string& text) { return platform.measureText(text, name_->fontSize, name_->bold, 0).x <= room; };
    std::vector<std::size_t> starts = characterStarts(name);
    if (starts.size() <= kMaxNameCharacters && fits(name)) {
        name_->text = name;
        return;
    }
    // The longest prefix that fits with an ellipsis, found by bisection.
    auto prefix = [&](std::size_t characters) {
        // Cuts where the next character starts, so no UTF-8 character is split.
        return characters < starts.size() ? name.substr(0, starts[characters]) : name;
    };
    std::size_t low = 0, high = std::min(starts.size(), kMaxNameCharacters);
    while (low < high) {
        // Rounded up so that the loop ends: with low 3 and high 4, rounding down would try 3 again
        // and again. If no prefix fits, low stays 0 and the ellipsis stands alone.
        std::size_t mid = (low + high + 1) / 2;
        if (fits(prefix(mid) + kEllipsis)) low = mid;
        else high = mid - 1;
    }
    name_->text = prefix(low) + kEllipsis;
}

void CarouselSlot::bind(const std::string& handler, const std::function<void()>& action) {
    // Without this, a press after a second bind would run both the old and the new action.
    for (auto& [button, id] : bound_) button->removeListener(id);
    bound_.clear();
    for (engine::Button* button : {button_, badge_}) bound_.emplace_back(button, button->addListener(action, handler));
}

}  // namespace promotion

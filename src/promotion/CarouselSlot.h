#pragma once
// One slot of the carousel as the layout gives it: a button with the icon,
// its child 0 the app's name, its child 1 the free badge (a second button
// whose child 0 is the badge's text). The icon is the child "img_icon" when
// there is one (drawn inside the slot's rounded tile), else the slot's own image.
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Ui.h"

namespace engine {
class Node;
class Platform;
}

namespace promotion {

class CarouselSlot {
public:
    // Empty, with `problem` set, when the node is not shaped like a slot.
    static std::optional<CarouselSlot> from(engine::Node& slot, std::string& problem);

    engine::Node& node() const { return *node_; }
    const std::string& picture() const { return icon_->picture; }
    const std::string& name() const { return name_->text; }

    void setPicture(const std::string& pictureId) { icon_->picture = pictureId; }
    // Shown on one line: a name wider than the name text is cut with an ellipsis.
    void setName(const std::string& feedName, const engine::Platform& platform);
    void setBadgeText(const std::string& text) { badgeText_->text = text; }

    // Binds the slot button and the badge to `action` (known to the driver as
    // `handler`), after removing every action this slot bound before.
    void bind(const std::string& handler, const std::function<void()>& action);

private:
    CarouselSlot() = default;

    engine::Node* node_ = nullptr;
    engine::Button* button_ = nullptr;
    engine::Button* badge_ = nullptr;
    engine::Text* name_ = nullptr;
    engine::Text* badgeText_ = nullptr;
    engine::Image* icon_ = nullptr;
    std::vector<std::pair<engine::Button*, engine::Button::ListenerId>> bound_;
};

}  // namespace promotion

#pragma once
// User-interface components: image, text, button, toggle, scroll view.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

// A picture (by picture id, see Pictures) or, with no picture, a filled
// rounded rectangle, tinted by `color`.
class Image final : public CopyableComponent<Image> {
public:
    std::string picture;
    Color color = Color::white();
    float cornerRadius = 0;     // canvas units, for pictureless panels
    Color borderColor{0, 0, 0, 0};
    float borderWidth = 0;
    float lift = 0;             // 0..1: drop shadow of a raised element
    bool raycastTarget = true;  // takes presses (and blocks what lies below)
    // A tint other than white is drawn as a glow and outline of its colour
    // around the picture, which keeps its own colours: a marked card stays
    // readable.
    bool tintAsGlow = false;
};

enum class Align { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

class Text final : public CopyableComponent<Text> {
public:
    std::string text;
    float fontSize = 32;  // canvas units
    Color color = Color::black();
    Align align = Align::Center;
    VAlign valign = VAlign::Middle;
    bool bold = false;
    bool wrap = true;     // wrap at the node's width; "\n" always breaks
    bool raycastTarget = false;
};

// Base of pressable elements: only interactable ones can be pressed/selected.
class Selectable : public Component {
public:
    bool interactable = true;
    bool dimWhenDisabled = true;  // draw the element's image greyed while not interactable
    bool focusable = true;        // the keyboard's focus may rest on it (see Keyboard.h)
};

class Button : public Selectable {
public:
    using ListenerId = uint64_t;
    ListenerId addListener(std::function<void()> fn, std::string handlerName = "");
    void removeListener(ListenerId id);
    void removeAllListeners() { listeners_.clear(); }
    std::size_t listenerCount() const { return listeners_.size(); }
    void click();  // runs the listeners in the order they were added
    // Names of bound handlers, for the driver's @handler targets.
    std::vector<std::string> handlerNames() const;

    std::unique_ptr<Component> clone() const override;

private:
    struct Listener {
        ListenerId id;
        std::function<void()> fn;
        std::string name;
    };
    std::vector<Listener> listeners_;
    ListenerId nextId_ = 1;
};

// On/off switch; the child named `graphicName` is shown while on.
class Toggle : public Selectable {
public:
    using Listener = std::function<void(bool)>;
    bool isOn() const { return isOn_; }
    void setIsOn(bool on);                 // notifies listeners on a change
    void setIsOnWithoutNotify(bool on);
    void addListener(Listener fn, std::string handlerName = "");
    std::vector<std::string> handlerNames() const { return handlerNames_; }
    void update() override;
    std::string graphicName = "Checkmark";

private:
    bool isOn_ = false;
    std::vector<Listener> listeners_;
    std::vector<std::string> handlerNames_;
};

// Children of this node are drawn only inside its rect.
class ClipChildren final : public CopyableComponent<ClipChildren> {};

// Vertical scroll view: child 0 is the content, clipped to this node's rect.
class ScrollView : public Component {
public:
    // 1 = top, 0 = bottom, as the content's offset inside the viewport.
    float verticalNormalizedPosition() const { return position_; }
    void setVerticalNormalizedPosition(float v);
    void scrollBy(float canvasUnits);  // positive moves the content up
    void update() override;            // keeps the content placed

private:
    float position_ = 1;
};

}  // namespace engine

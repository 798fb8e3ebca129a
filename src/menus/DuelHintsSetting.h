#pragma once
// The "Hints in a duel: on / off" button of the settings popup: each press
// switches the stored choice, and the label names the choice in force, in
// the device's language.
#include "engine/Component.h"

namespace engine {
class Text;
}

namespace menus {

class DuelHintsSetting : public engine::Component {
public:
    void start() override;
    void update() override;  // the store may change under it (a script, another screen)
    void toggle();

private:
    void refresh();
    engine::Text* label_ = nullptr;
};

}  // namespace menus

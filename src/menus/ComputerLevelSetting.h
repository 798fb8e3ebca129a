#pragma once
// The "Level: normal / expert" button of the settings popup: each press
// switches the stored level of the computer, and the button's label always
// names the level in force, in the device's language.
#include "engine/Component.h"

namespace engine {
class Text;
}

namespace menus {

class ComputerLevelSetting : public engine::Component {
public:
    void start() override;
    void update() override;  // the store may change under it (a script, another screen)
    void toggle();

private:
    void refresh();
    engine::Text* label_ = nullptr;
};

}  // namespace menus

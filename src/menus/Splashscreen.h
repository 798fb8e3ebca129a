#pragma once
// The controller of the splash screen: it shows for one frame, then the
// menu is loaded.
#include "engine/Component.h"
#include "engine/Routine.h"

namespace menus {

class Splashscreen : public engine::Component {
public:
    void start() override;

private:
    engine::Routine loadMenu();
};

}  // namespace menus

#pragma once
// The display settings of the menu screen: three portrait window sizes and
// a full-screen switch. The last choice is kept under "Resolution": the tens
// digit names the size chosen last (1 = 576 x 1024, 2 = 648 x 1152,
// 3 = 720 x 1280), the units digit is 1 when full screen was switched on
// after that choice. Only the switch reads the code; the program does not
// apply it at start.
#include "engine/Component.h"
#include "engine/Platform.h"

namespace engine {
class Node;
}

namespace localisation {

inline constexpr const char* kResolutionKey = "Resolution";
inline constexpr engine::Resolution kResolution1{576, 1024};
inline constexpr engine::Resolution kResolution2{648, 1152};
inline constexpr engine::Resolution kResolution3{720, 1280};

class Settings : public engine::Component {
public:
    // Elements of the menu screen, set from the layout; the operations use none.
    engine::Node* resolutions = nullptr;
    engine::Node* tRes1 = nullptr;
    engine::Node* tRes2 = nullptr;
    engine::Node* tRes3 = nullptr;
    engine::Node* tFullScreen = nullptr;
    engine::Node* btn_stats = nullptr;
    engine::Node* btn_settings = nullptr;
    engine::Node* carousel = nullptr;

    // What this panel believes the screen mode is: false at every creation,
    // whatever the real mode, and changed only by _changeFullScreen.
    bool isFullscreen = false;

    // Finds the elements above by name below `root`, logging any that is missing.
    void bind(engine::Node& root);

    void _resolution1();
    void _resolution2();
    void _resolution3();
    void _changeFullScreen();

private:
    void setWindowed(engine::Resolution size, int code);
    void leaveFullScreen();
    void enterFullScreen();
};

// F11, on every screen: full screen on, or back to the window size the code
// names (the largest when it names none), keeping the code as the switch
// does. Unlike the switch it starts from the screen's real mode.
void toggleFullScreen();

}  // namespace localisation

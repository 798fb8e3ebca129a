#pragma once
// Window sizes that suit the display: the game is a 9:16 portrait canvas,
// and a window taller than the screen would hide its bottom row.
#include "engine/Platform.h"

namespace engine {

struct WindowFit {
    Resolution size;
    bool fits = true;  // false: `size` is the requested shape scaled down
};

// 720 x 1280 when that leaves a margin, else 9:16 at about 90 % of the
// usable height. A zero `usable` (unknown display) gives 720 x 1280.
Resolution defaultWindowSize(Resolution usable);

// The requested size when it fits `usable`; otherwise the same shape at
// about 90 % of the usable height (narrower if the width demands it).
WindowFit fitWindow(Resolution requested, Resolution usable);

}  // namespace engine

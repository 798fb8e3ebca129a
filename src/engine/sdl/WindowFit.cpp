/*
 * Picks a window size for a display by keeping the wanted size when there is room and otherwise
 * scaling both sides by one factor, so the shape survives up to rounding.
 */
#include "engine/sdl/WindowFit.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr double kMargin = 0.9;
constexpr Resolution kReference{720, 1280};

bool known(Resolution r) { return r.width > 0 && r.height > 0; }

Resolution scaleToFit(Resolution shape, Resolution usable) {
    // The tighter side decides: 720 x 1280 on a usable 1920 x 1080 gives min(0.759, 2.4), so 547 x
    // 972.
    double s = std::min(kMargin * usable.height / shape.height, kMargin * usable.width / shape.width);
    return {std::max(1, int(std::lround(shape.width * s))), std::max(1, int(std::lround(shape.height * s)))};
}

}  // namespace

Resolution defaultWindowSize(Resolution usable) {
    if (!known(usable)) return kReference;
    bool roomy = kReference.height <= kMargin * usable.height && kReference.width <= kMargin * usable.width;
    return roomy ? kReference : scaleToFit(kReference, usable);
}

WindowFit fitWindow(Resolution requested, Resolution usable) {
    if (!known(requested)) return {defaultWindowSize(usable), true};
    // A request that fits is kept without the margin, even at exactly the usable size.
    if (!known(usable) || (requested.width <= usable.width && requested.height <= usable.height))
        return {requested, true};
    return {scaleToFit(requested, usable), false};
}

}  // namespace engine

#include "engine/sdl/WindowFit.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;

TEST(WindowFit, DefaultAndRequestedSizesFitTheDisplay) {
    // Default: 720 x 1280 with room to spare, else 9:16 at 90 % of the height.
    EXPECT_EQ(defaultWindowSize({2560, 1600}), (Resolution{720, 1280}));
    EXPECT_EQ(defaultWindowSize({1280, 1024}), (Resolution{518, 922}));
    EXPECT_EQ(defaultWindowSize({1920, 1040}), (Resolution{527, 936}));
    EXPECT_EQ(defaultWindowSize({0, 0}), (Resolution{720, 1280}));

    struct Case {
        Resolution requested, usable, expected;
        bool fits;
    };
    const Case cases[] = {
        {{576, 1024}, {1920, 1080}, {576, 1024}, true},
        {{720, 1280}, {1920, 1080}, {547, 972}, false},  // shape kept, 90 % of the height
        {{1080, 1920}, {800, 2000}, {720, 1280}, false},  // the width decides
        {{1200, 1200}, {1920, 1080}, {972, 972}, false},
        {{0, 0}, {1280, 1024}, {518, 922}, true},         // no request: the default
    };
    for (const Case& c : cases) {
        WindowFit f = fitWindow(c.requested, c.usable);
        EXPECT_EQ(f.size, c.expected) << c.requested.width << "x" << c.requested.height;
        EXPECT_EQ(f.fits, c.fits) << c.requested.width << "x" << c.requested.height;
    }
}

}  // namespace

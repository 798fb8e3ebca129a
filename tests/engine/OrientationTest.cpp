/*
 * Checks the choice between portrait and landscape, first as a plain function of window size and
 * present orientation, then in a running engine. In the second part the window is resized behind
 * the engine's back and the next frame is expected to notice it, swap the canvas size, move the
 * placed objects and tell the components. The scene is loaded once, so the node and component
 * pointers taken while building it must stay good throughout.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/Engine.h"
#include "engine/store/KeyValueStore.h"

using namespace engine;

// The layout follows the window's shape: nearer 720 x 1280 is portrait,
// nearer 1280 x 720 landscape, with a band around the square where the
// layout in use stays.
TEST(Orientation, ChosenByTheWindowsShapeWithoutFlickerNearTheSquare) {
    // The present orientation matters near the square: 1000 x 1000 keeps whichever is in use. A
    // ratio of 1.04 still stays portrait and 1.06 switches, so the edge of the band lies between
    // the two, and likewise the other way round. A window of size zero has no shape to judge by
    // and changes nothing.
    struct Case {
        Vec2 window;
        Orientation now, expected;
    } cases[] = {
        {{720, 1280}, Orientation::Portrait, Orientation::Portrait},
        {{1920, 1080}, Orientation::Portrait, Orientation::Landscape},
        {{844, 390}, Orientation::Portrait, Orientation::Landscape},
        {{390, 844}, Orientation::Landscape, Orientation::Portrait},
        {{1000, 1000}, Orientation::Portrait, Orientation::Portrait},
        {{1000, 1000}, Orientation::Landscape, Orientation::Landscape},
        {{1001, 1000}, Orientation::Portrait, Orientation::Portrait},
        {{1000, 1001}, Orientation::Landscape, Orientation::Landscape},
        {{1040, 1000}, Orientation::Portrait, Orientation::Portrait},
        {{1060, 1000}, Orientation::Portrait, Orientation::Landscape},
        {{1000, 1060}, Orientation::Landscape, Orientation::Portrait},
        {{0, 0}, Orientation::Landscape, Orientation::Landscape},
    };
    for (auto& c : cases)
        EXPECT_EQ(orientationFor(c.window, c.now), c.expected) << c.window.x << " x " << c.window.y;
}

namespace {
// Notes the canvas size at the moment of the call, which shows whether the canvas was already
// switched when the component was told.
struct Recorder : Component {
    int calls = 0;
    Vec2 canvasSeen;
    void layoutChanged() override {
        ++calls;
        canvasSeen = node()->root()->size();
    }
};
}  // namespace

// A resized window switches the canvas and the placed objects in the next
// frame, tells the components once, and keeps the scene as it is.
TEST(Orientation, AResizeSwitchesTheLayoutOfTheSceneInPlace) {
    auto platform = std::make_unique<NullPlatform>();
    // Taken before the engine becomes the owner, since the unique_ptr is empty after the move. It
    // stays valid as long as the engine keeps its platform.
    NullPlatform* window = platform.get();
    EngineServices s;
    s.store = std::make_unique<KeyValueStore>("");
    s.platform = std::move(platform);
    Engine eng(std::move(s));
    Node* box = nullptr;
    Recorder* recorder = nullptr;
    eng.addScene("test", [&](Node& canvas) {
        box = canvas.addChild(Node::create("box"));
        box->setPosition({0, 300});
        recorder = box->add<Recorder>();
        Placement landscape;
        // Gives a landscape position and nothing else for the box.
        landscape.position = Vec2{-400, 0};
        eng.layoutVariants().add(*box, landscape);
    });
    eng.loadScene(0);
    eng.frame();
    EXPECT_EQ(eng.orientation(), Orientation::Portrait);
    EXPECT_EQ(eng.canvas().size(), kPortraitCanvas);

    window->setResolution({1920, 1080}, false);
    eng.frame();
    EXPECT_EQ(eng.orientation(), Orientation::Landscape);
    EXPECT_EQ(eng.canvas().size(), kLandscapeCanvas);
    EXPECT_EQ(eng.viewport().canvasSize, kLandscapeCanvas);
    // 1920 / 1280 and 1080 / 720 both give 1.5, so the landscape canvas fills this window without
    // bars.
    EXPECT_FLOAT_EQ(eng.viewport().scale(), 1.5f);
    EXPECT_EQ(box->position(), (Vec2{-400, 0}));
    // A count of one also shows that loading the scene and its first portrait frame made no call.
    EXPECT_EQ(recorder->calls, 1);
    EXPECT_EQ(recorder->canvasSeen, kLandscapeCanvas);
    // A frame without a new size must not report the same change again.
    eng.frame();
    EXPECT_EQ(recorder->calls, 1);

    window->setResolution({720, 1280}, false);
    eng.frame();
    EXPECT_EQ(eng.orientation(), Orientation::Portrait);
    // The portrait position was set in code while the scene was built, and it comes back just as
    // one from a layout would.
    EXPECT_EQ(box->position(), (Vec2{0, 300}));
    EXPECT_EQ(recorder->calls, 2);
}

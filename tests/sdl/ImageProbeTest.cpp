// probeImage decodes for real: sizes of good images, nothing for bad bytes.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "SdlTestSupport.h"

namespace {

using namespace engine;
using namespace sdltest;

std::string pngBytes(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, 0xff336699);
    std::string file = tempFile("probe.png");
    EXPECT_TRUE(savePngFile(s, file)) << SDL_GetError();
    SDL_FreeSurface(s);
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

TEST(ImageProbe, RealPngGivesItsSizeAndDamagedBytesGiveNothing) {
    auto platform = makeSdlPlatform(headless(72, 128));
    ASSERT_TRUE(platform);
    std::string png = pngBytes(37, 23);
    ASSERT_GT(png.size(), 60u);

    auto size = platform->probeImage(png);
    ASSERT_TRUE(size);
    EXPECT_EQ(size->width, 37);
    EXPECT_EQ(size->height, 23);

    struct Bad {
        const char* what;
        std::string bytes;
    };
    std::string garbage(500, '\0');
    for (std::size_t i = 0; i < garbage.size(); ++i) garbage[i] = char((i * 7919) & 0xff);
    const Bad bad[] = {
        {"empty", ""},
        {"garbage", garbage},
        {"truncated after the header", png.substr(0, 40)},
        {"truncated mid-image", png.substr(0, png.size() / 2)},
        {"text", "<html>not found</html>"},
        // No other format is taken from bytes: an SVG behind a JPEG's first
        // bytes would be drawn at the size it asks for.
        {"svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="9" height="9"><rect width="9" height="9"/></svg>)"},
        {"svg after a jpeg header",
         std::string("\xFF\xD8\xFF\xC0\x01\x08\x08\x01\x01\x01\x01\x03", 12) +
             R"(<svg xmlns="http://www.w3.org/2000/svg" width="3000" height="3000"><rect width="3000" height="3000"/></svg>)"},
    };
    for (const Bad& b : bad) EXPECT_FALSE(platform->probeImage(b.bytes)) << b.what;
}

// The kinds of PNG and JPEG a feed serves (palette, RGB, RGBA, baseline
// JPEG) decode at the size their header gives.
TEST(ImageProbe, PngAndJpegKindsDecodeAtTheirSize) {
    auto platform = makeSdlPlatform(headless(72, 128));
    ASSERT_TRUE(platform);
    struct Case {
        const char* file;
        int width, height;
    };
    const Case cases[] = {{"palette-4x4.png", 4, 4}, {"rgb-3x5.png", 3, 5}, {"rgba-8x8.png", 8, 8},
                          {"a-8x8.jpg", 8, 8},       {"b-16x5.jpg", 16, 5}};
    for (const Case& c : cases) {
        std::ifstream in(std::string(QUANDEL_TEST_DIR) + "/../fuzz/corpus/icon/" + c.file, std::ios::binary);
        ASSERT_TRUE(in) << c.file;
        std::ostringstream bytes;
        bytes << in.rdbuf();
        auto size = platform->probeImage(bytes.str());
        ASSERT_TRUE(size) << c.file;
        EXPECT_EQ(size->width, c.width) << c.file;
        EXPECT_EQ(size->height, c.height) << c.file;
    }
}

// Downloaded bytes registered as a picture are drawn scaled into the item.
TEST(ImageProbe, DecodedBytesAreDrawnIntoTheItemRect) {
    auto platform = makeSdlPlatform(headless(720, 1280));
    ASSERT_TRUE(platform);
    std::string png = pngBytes(8, 8);
    Pictures pictures;
    std::string id = pictures.addBytes(png, *platform->probeImage(png));
    DrawList frame = frameOf({rectItem({0, 0}, {200, 200}, Color::white(), id)}, Color::black());
    std::string file = tempFile("bytes.png");
    ASSERT_TRUE(platform->screenshot(file, frame, pictures));
    Png shot(file);
    ASSERT_TRUE(shot.ok());
    EXPECT_TRUE(near(shot.at(360, 640), {0x33, 0x66, 0x99}));
    EXPECT_TRUE(near(shot.at(270, 640), {0x33, 0x66, 0x99}));
    EXPECT_TRUE(near(shot.at(250, 640), {0, 0, 0}));
}

}  // namespace

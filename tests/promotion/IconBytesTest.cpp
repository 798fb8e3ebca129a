// Icon bytes are sized from their header before anything decodes them.
#include <gtest/gtest.h>

#include "TestPng.h"
#include "engine/Platform.h"
#include "promotion/IconBytes.h"

namespace {

using namespace promotion;

// A JPEG start with one APP0 segment and a baseline start-of-frame.
std::string jpegHeader(int width, int height, uint8_t frameMarker = 0xC0) {
    std::string b = "\xFF\xD8";
    // The length is passed because the bytes contain zeros, where a plain literal would end. The
    // segment's own length, 0x0010, counts its two length bytes but not the marker: 2 + 16 = 18.
    b += std::string("\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00", 18);
    b += "\xFF";
    b += char(frameMarker);
    // 0x0011 is 17: two length bytes, one for the 8-bit precision, four for the size and ten for
    // the components below.
    b += std::string("\x00\x11\x08", 3);
    // Height comes before width, high byte first: 640 by 480 gives 01 E0 02 80.
    b += char(height >> 8), b += char(height & 0xFF), b += char(width >> 8), b += char(width & 0xFF);
    b += std::string("\x03\x01\x22\x00\x02\x11\x01\x03\x11\x01", 10);
    return b;
}

// A PNG's width and height end with its 24th byte, so 24 bytes are enough and 20 lose the height.
// In the JPEG, 25 bytes precede the height, so a cut at 26 keeps only half of it.
TEST(IconBytes, DeclaredSizeComesFromTheHeader) {
    struct Case {
        const char* what;
        std::string bytes;
        std::optional<engine::PictureSize> size;
    } cases[] = {
        {"png", testpng::solid(3, 5, 0, 0, 0), engine::PictureSize{3, 5}},
        {"png header only", testpng::solid(3000, 2, 0, 0, 0).substr(0, 24), engine::PictureSize{3000, 2}},
        {"png cut inside its header", testpng::solid(3, 5, 0, 0, 0).substr(0, 20), std::nullopt},
        {"jpeg", jpegHeader(640, 480), engine::PictureSize{640, 480}},
        {"progressive jpeg", jpegHeader(20, 4000, 0xC2), engine::PictureSize{20, 4000}},
        {"jpeg cut in its frame", jpegHeader(640, 480).substr(0, 26), std::nullopt},
        {"jpeg with no frame before its scan", std::string("\xFF\xD8\xFF\xDA\x00\x02", 6), std::nullopt},
        {"gif", "GIF89a\x10\x00\x10\x00", std::nullopt},
        {"empty", "", std::nullopt},
    };
    for (const Case& c : cases) {
        auto size = declaredImageSize(c.bytes);
        // Stops the test on a mismatch, so c.size is read below only when both sizes exist.
        ASSERT_EQ(size.has_value(), c.size.has_value()) << c.what;
        if (size) {
            EXPECT_TRUE(size->width == c.size->width && size->height == c.size->height) << c.what;
        }
    }
}

TEST(IconBytes, IconsAreRefusedBeforeDecodingWhenTooLarge) {
    engine::NullPlatform platform;
    EXPECT_TRUE(checkIcon(testpng::solid(1024, 1, 9, 9, 9), platform).size);
    // One pixel too many in width alone is enough; the height of 1 keeps the picture small.
    EXPECT_EQ(checkIcon(testpng::solid(1025, 1, 9, 9, 9), platform).problem, "declares 1025x1 pixels (at most 1024x1024)");
    // A header that claims a huge picture is refused without being decoded.
    EXPECT_EQ(checkIcon(jpegHeader(30000, 30000), platform).problem, "declares 30000x30000 pixels (at most 1024x1024)");
    EXPECT_EQ(checkIcon("<html>", platform).problem, "is not a PNG or JPEG image");
    // NullPlatform decodes no JPEG: the decoder has the last word.
    EXPECT_EQ(checkIcon(jpegHeader(64, 64), platform).problem, "does not decode as an image");
}

}  // namespace

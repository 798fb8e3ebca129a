/*
 * Reads an icon's size from its raw header bytes and lets the platform decode it only if that size
 * is acceptable. PNG is tried first, then JPEG; each reader returns nullopt for bytes it can't
 * follow. The first failing step supplies the problem text, and the size handed back is the
 * decoder's.
 */
#include "promotion/IconBytes.h"

#include <cstdint>

#include "engine/Platform.h"

namespace promotion {

namespace {

uint32_t bigEndian(std::string_view bytes, std::size_t at, std::size_t width) {
    uint32_t value = 0;
    for (std::size_t i = 0; i < width; ++i) value = (value << 8) | uint8_t(bytes[at + i]);
    return value;
}

std::optional<engine::PictureSize> pngSize(std::string_view bytes) {
    static constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);
    // 24 bytes reach to the end of the height: signature 8, chunk length 4, "IHDR" 4, width 4,
    // height 4.
    if (bytes.size() < 24 || bytes.substr(0, 8) != kSignature || bytes.substr(12, 4) != "IHDR") return std::nullopt;
    uint32_t width = bigEndian(bytes, 16, 4), height = bigEndian(bytes, 20, 4);
    // A larger value would not fit the int fields, and could turn negative there.
    if (width > INT32_MAX || height > INT32_MAX) return std::nullopt;
    return engine::PictureSize{int(width), int(height)};
}

// C4, C8 and CC lie inside the range but don't start a frame, so their segments are skipped like
// others.
bool isStartOfFrame(uint8_t marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// These markers have no length field; reading one would take the following bytes for a length.
bool standsAlone(uint8_t marker) { return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8); }

// Walks the marker segments up to the first start-of-frame.
std::optional<engine::PictureSize> jpegSize(std::string_view bytes) {
    if (bytes.size() < 4 || uint8_t(bytes[0]) != 0xFF || uint8_t(bytes[1]) != 0xD8) return std::nullopt;
    std::size_t at = 2;
    while (at + 1 < bytes.size()) {
        if (uint8_t(bytes[at]) != 0xFF) return std::nullopt;
        uint8_t marker = uint8_t(bytes[at + 1]);
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        at += 2;
        if (standsAlone(marker)) continue;
        // Image data or the end of the image came before a frame header, so there is no size to
        // find.
        if (marker == 0xD9 || marker == 0xDA || at + 2 > bytes.size()) return std::nullopt;
        std::size_t length = bigEndian(bytes, at, 2);
        // The length counts its own two bytes; with 0 the walk would never advance.
        if (length < 2) return std::nullopt;
        if (isStartOfFrame(marker)) {
            if (length < 7 || at + 7 > bytes.size()) return std::nullopt;
            // After the length (2 bytes) and the precision (1) comes the height at offset 3, then
            // the width at 5.
            return engine::PictureSize{int(bigEndian(bytes, at + 5, 2)), int(bigEndian(bytes, at + 3, 2))};
        }
        // With the length field at 4 and a length of 16, the next marker is expected at 20.
        at += length;
    }
    return std::nullopt;
}

bool fits(engine::PictureSize size) {
    return size.width > 0 && size.height > 0 && size.width <= kMaxIconSide && size.height <= kMaxIconSide;
}

std::string describe(engine::PictureSize size) { return std::to_string(size.width) + "x" + std::to_string(size.height); }

}  // namespace

std::optional<engine::PictureSize> declaredImageSize(std::string_view bytes) {
    if (auto size = pngSize(bytes)) return size;
    return jpegSize(bytes);
}

IconCheck checkIcon(const std::string& bytes, const engine::Platform& platform) {
    const std::string limit = " (at most " + std::to_string(kMaxIconSide) + "x" + std::to_string(kMaxIconSide) + ")";
    auto declared = declaredImageSize(bytes);
    if (!declared) return {std::nullopt, "is not a PNG or JPEG image"};
    if (!fits(*declared)) return {std::nullopt, "declares " + describe(*declared) + " pixels" + limit};
    auto decoded = platform.probeImage(bytes);
    if (!decoded) return {std::nullopt, "does not decode as an image"};
    // The decoder's size is tested too, since it need not match the header's.
    if (!fits(*decoded)) return {std::nullopt, "decodes to " + describe(*decoded) + " pixels" + limit};
    return {decoded, ""};
}

}  // namespace promotion

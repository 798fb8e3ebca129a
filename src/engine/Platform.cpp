#include "engine/Platform.h"

#include <cstdint>

namespace engine {

// Without a real decoder, a PNG header is enough to know the size.
std::optional<PictureSize> NullPlatform::probeImage(const std::string& bytes) const {
    static const char sig[] = "\x89PNG\r\n\x1a\n";
    if (bytes.size() < 24 || bytes.compare(0, 8, std::string(sig, 8)) != 0) return std::nullopt;
    auto be32 = [&](std::size_t at) {
        return (uint32_t(uint8_t(bytes[at])) << 24) | (uint32_t(uint8_t(bytes[at + 1])) << 16) |
               (uint32_t(uint8_t(bytes[at + 2])) << 8) | uint32_t(uint8_t(bytes[at + 3]));
    };
    return PictureSize{int(be32(16)), int(be32(20))};
}

}  // namespace engine

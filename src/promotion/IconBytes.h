#pragma once
// Checks on a downloaded icon before it becomes a picture. Only PNG and JPEG
// are taken, because their headers tell the size before anything is decoded:
// a small file that claims a huge picture is refused without decoding it.
#include <optional>
#include <string>
#include <string_view>

#include "engine/Pictures.h"

namespace engine {
class Platform;
}

namespace promotion {

inline constexpr int kMaxIconSide = 1024;

// The width and height a PNG or JPEG header declares; empty for anything else.
std::optional<engine::PictureSize> declaredImageSize(std::string_view bytes);

struct IconCheck {
    std::optional<engine::PictureSize> size;  // set when the icon can be shown
    std::string problem;                      // otherwise why not
};

// Header first, then the platform's decoder; both sizes must be within
// kMaxIconSide on each side.
IconCheck checkIcon(const std::string& bytes, const engine::Platform& platform);

}  // namespace promotion

// A downloaded icon: the input is the body of an icon download, checked as
// the carousel checks it before it becomes a picture, with the game's real
// image decoder (stb_image behind the SDL platform). An icon is taken only
// when its header declares a size within the cap, and then the decoder must
// agree with the header: a header that passes the cap while the pixels
// decode to another size would let a small file claim a small picture and
// make the decoder build a large one.
#include <cstdint>
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "engine/sdl/SdlPlatform.h"
#include "promotion/IconBytes.h"

namespace {

std::string describe(engine::PictureSize s) { return std::to_string(s.width) + "x" + std::to_string(s.height); }

bool fits(engine::PictureSize s) {
    return s.width > 0 && s.height > 0 && s.width <= promotion::kMaxIconSide && s.height <= promotion::kMaxIconSide;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static fuzz::LogLines log;
    static std::unique_ptr<engine::Platform> platform = [] {
        engine::SdlOptions options;
        options.headless = true;
        options.fontDir = fuzz::assetDir() + "/fonts";
        return engine::makeSdlPlatform(options);
    }();
    fuzz::check(platform != nullptr, "the headless platform did not start");
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    const auto declared = promotion::declaredImageSize(bytes);
    const promotion::IconCheck icon = promotion::checkIcon(bytes, *platform);
    if (!icon.size) {
        fuzz::check(!icon.problem.empty(), "an icon refused without a reason");
        fuzz::check(icon.problem.rfind("decodes to", 0) != 0, "the header and the pixels disagree: " + icon.problem);
        return 0;
    }
    fuzz::check(icon.problem.empty(), "an icon taken with a problem");
    fuzz::check(declared.has_value() && fits(*declared), "an icon taken without a header within the cap");
    fuzz::check(fits(*icon.size), "an icon taken at " + describe(*icon.size));
    fuzz::check(icon.size->width == declared->width && icon.size->height == declared->height,
                "the header declares " + describe(*declared) + " and the pixels decode to " + describe(*icon.size));
    return 0;
}

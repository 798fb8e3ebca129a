#include "screens/ScreenKit.h"

#include "engine/Engine.h"

namespace screens {

namespace {
ScreenKit* current = nullptr;
}

ScreenKit::ScreenKit(engine::Engine& engine, std::filesystem::path assetDir)
    : loader_(handlers_, engine.pictures()), assetDir_(std::move(assetDir)) {
    current = this;
}

ScreenKit& ScreenKit::get() { return *current; }

void ScreenKit::loadLayout(const std::string& file, engine::Node& canvas) const {
    loader_.loadFile(assetDir_ / "screens" / file, canvas);
}

}  // namespace screens

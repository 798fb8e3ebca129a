#pragma once
// What every screen is built with: the handler registry that layouts bind
// buttons to, and the layout loader with the game's component types.
#include <filesystem>
#include <string>

#include "engine/Layout.h"

namespace engine {
class Engine;
class Node;
}

namespace screens {

class ScreenKit {
public:
    ScreenKit(engine::Engine& engine, std::filesystem::path assetDir);

    engine::HandlerRegistry& handlers() { return handlers_; }
    engine::LayoutLoader& loader() { return loader_; }
    const std::filesystem::path& assetDir() const { return assetDir_; }

    // Loads assets/screens/<file> under the scene's canvas.
    void loadLayout(const std::string& file, engine::Node& canvas) const;

    static ScreenKit& get();

private:
    engine::HandlerRegistry handlers_;
    engine::LayoutLoader loader_;
    std::filesystem::path assetDir_;
};

}  // namespace screens

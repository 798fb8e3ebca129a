#pragma once
// The three screens of the game, in scene-list order: the splash screen
// (index 0), "menuScene" (1) and "gameScene" (2).
#include <filesystem>
#include <optional>
#include <string>

namespace engine {
class Engine;
}

namespace screens {

struct ScreenConfig {
    std::filesystem::path assetDir;
    std::optional<std::string> feedUrl;
    std::optional<std::string> iconBaseUrl;
    std::filesystem::path dataDir;
};

void addScreens(engine::Engine& engine, const ScreenConfig& config);

}  // namespace screens

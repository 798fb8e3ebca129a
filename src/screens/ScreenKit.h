#pragma once
// What every screen is built with: the handler registry that layouts bind
// buttons to, and the layout loader with the game's component types.
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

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

    // Where each layout's landscape variant lies, under assets/screens/.
    static constexpr const char* kLandscapeFolder = "landscape";

    // Loads assets/screens/<file> under the scene's canvas, and its
    // landscape variant into the engine's layout variants.
    void loadLayout(const std::string& file, engine::Node& canvas) const;

    // What a subsystem contributes to a screen: layout files (loaded in the
    // order they were added, later ones drawn on top) and controllers,
    // attached once every layout of the screen has been built.
    using Controller = std::function<void(engine::Node& canvas)>;
    void addLayout(const std::string& scene, const std::string& file);
    void addController(const std::string& scene, Controller attach);
    void build(const std::string& scene, engine::Node& canvas) const;
    // A scene built as `base` is, with its own set-up first (run before any
    // layout, e.g. to choose the store the scene plays on) and its own
    // layouts and controllers after the base's.
    void addSceneBasedOn(const std::string& scene, const std::string& base) { bases_[scene] = base; }
    void addSetUp(const std::string& scene, std::function<void()> setUp) { setUps_[scene].push_back(std::move(setUp)); }

    const std::string& option(const std::string& key) const;
    void setOption(const std::string& key, std::string value) { options_[key] = std::move(value); }

    static ScreenKit& get();

private:
    engine::HandlerRegistry handlers_;
    engine::LayoutLoader loader_;
    std::filesystem::path assetDir_;
    std::map<std::string, std::vector<std::string>> layouts_;
    std::map<std::string, std::vector<Controller>> controllers_;
    std::map<std::string, std::string> options_;
    std::map<std::string, std::string> bases_;
    std::map<std::string, std::vector<std::function<void()>>> setUps_;
};

}  // namespace screens

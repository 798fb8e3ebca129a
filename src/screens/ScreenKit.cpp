/*
 * Collects what the subsystems register under each scene name and later assembles a scene from it
 * on a canvas. build runs the set-ups, loads the layouts, applies the variants for the current
 * orientation and only then attaches the controllers. get returns the kit constructed last, so one
 * must exist before it is called.
 */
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
    const std::filesystem::path screens = assetDir_ / "screens";
    const auto built = loader_.loadFile(screens / file, canvas);
    loader_.loadVariantFile(screens / kLandscapeFolder / file, built, engine::Engine::get().layoutVariants());
}

void ScreenKit::addLayout(const std::string& scene, const std::string& file) { layouts_[scene].push_back(file); }

void ScreenKit::addController(const std::string& scene, Controller attach) {
    controllers_[scene].push_back(std::move(attach));
}

// The controllers find their objects already where the window's shape puts them.
void ScreenKit::build(const std::string& scene, engine::Node& canvas) const {
    // For "guidedScene" the chain is "gameScene", "guidedScene". Only one step is followed: a
    // base's own base is not looked up, and set-ups run for the requested scene alone.
    std::vector<std::string> chain{scene};  // the scene, then the scene it is based on
    auto base = bases_.find(scene);
    if (base != bases_.end()) chain.insert(chain.begin(), base->second);
    if (auto it = setUps_.find(scene); it != setUps_.end())
        for (auto& setUp : it->second) setUp();
    for (const std::string& s : chain)
        if (auto it = layouts_.find(s); it != layouts_.end())
            for (auto& file : it->second) loadLayout(file, canvas);
    auto& eng = engine::Engine::get();
    eng.layoutVariants().apply(eng.orientation());
    for (const std::string& s : chain)
        if (auto it = controllers_.find(s); it != controllers_.end())
            for (auto& attach : it->second) attach(canvas);
}

const std::string& ScreenKit::option(const std::string& key) const {
    // Static, so the reference returned for an unset key outlives the call. Callers cannot tell an
    // unset option from an empty one.
    static const std::string none;
    auto it = options_.find(key);
    return it == options_.end() ? none : it->second;
}

}  // namespace screens

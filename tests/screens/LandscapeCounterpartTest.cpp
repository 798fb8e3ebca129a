// Every screen layout has a landscape variant that places exactly the
// objects of its portrait file: an object added to a portrait layout without
// a landscape place, or a landscape place left for an object that is gone,
// fails here with both names.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "localisation/ScreensFixture.h"

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// The macro must expand to a string literal, since the relative path is joined to it by literal
// concatenation at compile time.
const fs::path kScreens = QUANDEL_TEST_DIR "/../assets/screens";

// The last two arguments make a syntax error throw and let the layouts contain comments. A file
// that can't be opened reads as empty input, which throws as well and so fails the test.
json read(const fs::path& file) {
    std::ifstream in(file);
    return json::parse(in, nullptr, true, true);
}

// Walks an object tree depth first and records each object by the names on its way down: "panel"
// with a child "title" gives "panel" and "panel/title". Siblings of the same name share one path
// and count once in the set.
void collectPaths(const json& object, const std::string& parent, std::set<std::string>& out) {
    const std::string path = (parent.empty() ? "" : parent + "/") + object.value("name", "");
    out.insert(path);
    for (const json& child : object.value("children", json::array())) collectPaths(child, path, out);
}

std::set<std::string> portraitPaths(const fs::path& file) {
    std::set<std::string> paths;
    const json doc = read(file);
    for (const json& object : doc["objects"]) collectPaths(object, "", paths);
    return paths;
}

// Here "objects" is not a tree but a flat map whose keys are already full paths, so they compare
// directly with what collectPaths builds.
std::set<std::string> landscapePaths(const fs::path& file) {
    std::set<std::string> paths;
    const json doc = read(file);
    for (const auto& [path, entry] : doc["objects"].items()) paths.insert(path);
    return paths;
}

// The iterator does not descend into folders, so the files under landscape/ are not taken for
// portrait layouts.
std::vector<fs::path> portraitLayouts() {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(kScreens))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    return files;
}

}  // namespace

TEST(LandscapeCounterpart, EveryPortraitObjectHasALandscapePlaceAndNoOtherIsPlaced) {
    const auto files = portraitLayouts();
    // Without a minimum, a folder holding no layouts would let the loop below pass without
    // checking anything.
    ASSERT_GE(files.size(), 6u);
    std::size_t objects = 0;
    for (const fs::path& portrait : files) {
        const fs::path landscape = kScreens / "landscape" / portrait.filename();
        // Stops here because landscapePaths would throw on a missing file.
        ASSERT_TRUE(fs::exists(landscape)) << portrait.filename() << " has no landscape variant";
        const auto wanted = portraitPaths(portrait);
        const auto placed = landscapePaths(landscape);
        for (const std::string& path : wanted)
            EXPECT_TRUE(placed.count(path)) << "landscape/" << portrait.filename().string() << " lacks '" << path
                                            << "' of " << portrait.filename().string();
        for (const std::string& path : placed)
            EXPECT_TRUE(wanted.count(path)) << "landscape/" << portrait.filename().string() << " places '" << path
                                            << "', which " << portrait.filename().string() << " does not have";
        objects += wanted.size();
    }
    // Guards against layouts that parse but yield hardly any paths, where both comparisons would
    // pass on nearly empty sets.
    EXPECT_GT(objects, 300u);
    // The loop above starts from portrait files and can't see a landscape file left without one,
    // so this goes the other way.
    for (const auto& entry : fs::directory_iterator(kScreens / "landscape"))
        EXPECT_TRUE(fs::exists(kScreens / entry.path().filename())) << entry.path() << " is a variant of no layout";
}

// The real screens load in a landscape window through the same checks, with
// the canvas and every layout in landscape.
TEST(LandscapeCounterpart, EveryScreenLoadsInALandscapeWindow) {
    auto platform = std::make_unique<engine::NullPlatform>();
    platform->setResolution({1920, 1080}, false);
    ScreensFixture screens("en", std::move(platform));
    for (const char* scene : {"splashScene", "menuScene", "gameScene"}) {
        EXPECT_NO_THROW(screens.open(scene)) << scene;
        EXPECT_EQ(screens.eng->orientation(), engine::Orientation::Landscape);
        EXPECT_EQ(screens.eng->canvas().size(), engine::kLandscapeCanvas) << scene;
        EXPECT_GT(screens.eng->layoutVariants().size(), 0u) << scene;
    }
}

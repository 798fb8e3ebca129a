// A screen layout file: the input is the file's bytes, loaded with the game's
// loader and every handler, picture and component type the screens register,
// under an object outside any scene. Loading either builds one object per
// object of the file, every button bound only to registered handlers and
// every picture known, or fails with a LayoutError that names the file.
// No other exception escapes and nothing crashes.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "engine/Engine.h"
#include "engine/Layout.h"
#include "engine/Ui.h"
#include "screens/ScreenKit.h"
#include "screens/Screens.h"

namespace {

namespace fs = std::filesystem;
constexpr const char* kFileName = "fuzzed.json";

struct Screens {
    Screens() {
        engine::EngineServices s;
        eng = std::make_unique<engine::Engine>(std::move(s));
        eng->setHeadless(true);
        screens::addScreens(*eng, {fuzz::assetDir(), {}, {}, {}});
        dir = fs::temp_directory_path() / ("quandel-fuzz-layout-" + std::to_string(getpid()));
        fs::create_directories(dir);
        file = dir / kFileName;
    }
    ~Screens() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    fuzz::LogLines log;
    std::unique_ptr<engine::Engine> eng;
    fs::path dir, file;
};

// Objects a well-formed file describes: each entry of "objects", and of any
// "children", recursively.
std::size_t objectsIn(const nlohmann::json& list) {
    std::size_t n = 0;
    for (const auto& spec : list) {
        ++n;
        if (spec.is_object() && spec.contains("children")) n += objectsIn(spec["children"]);
    }
    return n;
}

std::size_t nodesBelow(const engine::Node& n) {
    std::size_t count = 0;
    for (const auto& c : n.children()) count += 1 + nodesBelow(*c);
    return count;
}

void expectBound(const engine::Node& n, screens::ScreenKit& kit, const engine::Pictures& pictures) {
    if (auto* b = n.get<engine::Button>())
        for (const std::string& handler : b->handlerNames())
            fuzz::check(kit.handlers().has(handler), "a button bound to the unknown handler '" + handler + "'");
    if (auto* img = n.get<engine::Image>())
        fuzz::check(img->picture.empty() || pictures.has(img->picture), "an image of the unknown picture '" + img->picture + "'");
    for (const auto& c : n.children()) expectBound(*c, kit, pictures);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static Screens screens;
    {
        std::ofstream out(screens.file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    screens.log.clear();
    screens::ScreenKit& kit = screens::ScreenKit::get();
    engine::Node::Ptr root = engine::Node::create("fuzzRoot");
    try {
        kit.loader().loadFile(screens.file, *root);
    } catch (const engine::LayoutError& e) {
        fuzz::check(std::string(e.what()).rfind(kFileName, 0) == 0, std::string("a layout error that does not name the file: ") + e.what());
        root->runDestroyHooks();
        return 0;
    }
    const nlohmann::json doc = nlohmann::json::parse(data, data + size, nullptr, false, /*ignore_comments=*/true);
    fuzz::check(doc.is_object() && doc.contains("objects"), "a file without an \"objects\" list loaded");
    fuzz::check(nodesBelow(*root) == objectsIn(doc["objects"]), "the objects built are not those of the file");
    expectBound(*root, kit, screens.eng->pictures());
    root->runDestroyHooks();
    return 0;
}

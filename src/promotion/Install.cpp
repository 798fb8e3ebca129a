/*
 * Connects the carousel to the menu scene. Installing registers the click handlers, the painted
 * icons, the layout file and a controller. When the controller runs, it finds the "carousel" node
 * in the canvas, adds a CrossPromotion to it and then applies the address options to that
 * component.
 */
#include "engine/Engine.h"
#include "engine/Layout.h"
#include "promotion/CarouselHandlers.h"
#include "promotion/CrossPromotion.h"
#include "promotion/DefaultApps.h"
#include "screens/Installers.h"
#include "screens/ScreenKit.h"

namespace promotion {

namespace {

constexpr const char* kLayoutFile = "carousel.json";

// The command line's addresses replace the defaults when given.
void useAddressOverrides(CrossPromotion& carousel, const screens::ScreenKit& kit) {
    // An empty option leaves the component's built-in address in place.
    if (const std::string& feed = kit.option("feedUrl"); !feed.empty()) carousel.myLink = feed;
    if (const std::string& icons = kit.option("iconBaseUrl"); !icons.empty()) carousel.iconBaseLink = icons;
}

}  // namespace

void install(screens::ScreenKit& kit) {
    addCarouselHandlers(kit.handlers());
    addDefaultIcons(engine::Engine::get().pictures());
    kit.addLayout("menuScene", kLayoutFile);
    kit.addController("menuScene", [](engine::Node& canvas) {
        // The node name has to match the one in the layout file.
        engine::Node& node = engine::LayoutLoader::require(canvas, "carousel", kLayoutFile);
        useAddressOverrides(*node.add<CrossPromotion>(), screens::ScreenKit::get());
    });
}

}  // namespace promotion

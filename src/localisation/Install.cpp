/*
 * Connects the display settings, translations and rules page to the engine and the game's scenes.
 * install() registers the pictures, the component types, the handlers and the scene controllers.
 * The menu scene's controller puts a Settings component on the canvas, and the handlers look for
 * it there each time they are called.
 */
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/Layout.h"
#include "engine/Log.h"
#include "localisation/DisplayIcons.h"
#include "localisation/RulesPage.h"
#include "localisation/Settings.h"
#include "localisation/Translation.h"
#include "screens/Installers.h"
#include "screens/ScreenKit.h"

namespace localisation {

namespace {

// {"type": "Translation", "keyworkd": "play"} on a label;
// {"type": "RulesPage"} on the rules panel's text.
void addComponentTypes(engine::LayoutLoader& loader) {
    loader.addComponentType("Translation", [](engine::Node& n, const nlohmann::json& spec) {
        // A label without this key gets an empty keyword and is accepted; a value of another type,
        // such as a number, throws.
        const nlohmann::json keyword = spec.value("keyworkd", nlohmann::json(""));
        if (!keyword.is_string()) throw std::invalid_argument("Translation: \"keyworkd\" must be a string");
        n.add<Translation>()->keyworkd = keyword.get<std::string>();
    });
    loader.addComponentType("RulesPage", [](engine::Node& n, const nlohmann::json&) { n.add<RulesPage>(); });
}

// Null when the current canvas has no Settings component, which the handlers have to allow for.
Settings* settings() { return engine::Engine::get().canvas().get<Settings>(); }

void addSettingsHandler(engine::HandlerRegistry& h, const std::string& name, void (Settings::*op)()) {
    h.add(name, [name, op](const engine::HandlerArg&) {
        // Looked up at each call, so that no handler holds a pointer to a component of a canvas
        // that has since been replaced.
        if (Settings* s = settings())
            (s->*op)();
        else
            engine::logWarning(name + ": no display settings on this screen");
    });
}

void addHandlers(engine::HandlerRegistry& h) {
    addSettingsHandler(h, "_resolution1", &Settings::_resolution1);
    addSettingsHandler(h, "_resolution2", &Settings::_resolution2);
    addSettingsHandler(h, "_resolution3", &Settings::_resolution3);
    addSettingsHandler(h, "_changeFullScreen", &Settings::_changeFullScreen);
}

}  // namespace

void install(screens::ScreenKit& kit) {
    registerDisplayIcons(engine::Engine::get().pictures());
    addComponentTypes(kit.loader());
    addHandlers(kit.handlers());
    kit.addController("menuScene", [](engine::Node& canvas) { canvas.add<Settings>()->bind(canvas); });
    // The menu scene gets this controller in addition to the one above.
    for (const char* scene : {"splashScene", "menuScene", "gameScene"})
        kit.addController(scene, [](engine::Node&) {
            engine::Engine::get().keyboard().addHandler([](const engine::KeyPress& k) {
                // Repeats from a held key are passed over, so holding F11 switches once instead of
                // flickering back and forth.
                if (!k.is(engine::Key::F11) || k.repeat) return false;
                toggleFullScreen();
                return true;
            });
        });
}

}  // namespace localisation

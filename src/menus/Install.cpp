/*
 * Plugs the menus into the splash, menu and game scenes: it registers the handler names that
 * buttons call, the component types that layouts may ask for, and the layouts and controllers of
 * those scenes. The handlers are shared between screens, so those that work on a menu, a side menu
 * or a setting look it up at the moment of the press and, finding none, log a warning or take a
 * more direct way. A controller binds its menu to the objects of the layouts, raises the popups
 * above the rest and then adds the keys.
 */
#include <initializer_list>
#include <stdexcept>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Ui.h"
#include "menus/ChoiceSetting.h"
#include "menus/KeyCommands.h"
#include "menus/MenuIcons.h"
#include "menus/MenuManager.h"
#include "menus/MenusInspector.h"
#include "menus/RulesPanel.h"
#include "menus/SideMenu.h"
#include "menus/SoundSwitch.h"
#include "menus/Splashscreen.h"
#include "menus/StorePage.h"
#include "screens/Installers.h"
#include "screens/ScreenKit.h"
#include "table/GameManager.h"

namespace menus {

namespace {

constexpr const char* kSplashLayout = "splash.json";
constexpr const char* kMenuLayout = "menu.json";
constexpr const char* kSideMenuLayout = "sidemenu.json";
constexpr const char* kRulesLayout = "rules.json";

using Arg = engine::HandlerArg;

// Looked up on every call and never kept, because the canvas and its controller change with the
// screen. Null where the canvas carries no MenuManager.
MenuManager* menuManager() { return engine::Engine::get().canvas().get<MenuManager>(); }

void addMenuHandler(engine::HandlerRegistry& h, const std::string& name, void (MenuManager::*op)()) {
    // The name is captured as a copy, since the handler runs long after the caller's string is
    // gone.
    h.add(name, [name, op](const Arg&) {
        if (MenuManager* m = menuManager())
            (m->*op)();
        else
            engine::logWarning(name + ": no menu on this screen");
    });
}

// A settings button's handler: it switches the choice of the button named `button`.
void addChoiceHandler(engine::HandlerRegistry& h, const std::string& name, const char* button) {
    // `button` is kept as a bare pointer, so it has to be a string that lives as long as the
    // handler, such as the literals passed below.
    h.add(name, [name, button](const Arg&) {
        engine::Node* n = engine::Engine::get().canvas().findInTree(button);
        // One null check covers both cases: no object of that name, and an object without a
        // ChoiceSetting.
        if (auto* setting = n ? n->get<ChoiceSetting>() : nullptr)
            setting->toggle();
        else
            engine::logWarning(name + ": no " + button + " setting on this screen");
    });
}

void addSideMenuHandler(engine::HandlerRegistry& h, const std::string& name, void (SideMenu::*op)()) {
    h.add(name, [name, op](const Arg&) {
        if (SideMenu::instance)
            (SideMenu::instance->*op)();
        else
            engine::logWarning(name + ": no side menu on this screen");
    });
}

void addHandlers(engine::HandlerRegistry& h) {
    // The strings are the names by which a layout refers to a handler, so renaming a method here
    // must leave its string alone or change the layouts with it.
    addMenuHandler(h, "_playButton", &MenuManager::_playButton);
    addMenuHandler(h, "_closePlay", &MenuManager::_closePlay);
    addMenuHandler(h, "_playSolo", &MenuManager::_playSolo);
    addMenuHandler(h, "_playDuel", &MenuManager::_playDuel);
    addMenuHandler(h, "_showStats", &MenuManager::_showStats);
    addMenuHandler(h, "_hideStats", &MenuManager::_hideStats);
    addMenuHandler(h, "_showSettings", &MenuManager::_showSettings);
    addMenuHandler(h, "_hideSettings", &MenuManager::_hideSettings);
    addMenuHandler(h, "_rateYes", &MenuManager::_rateYes);
    addMenuHandler(h, "_rateNo", &MenuManager::_rateNo);
    addMenuHandler(h, "_rateNever", &MenuManager::_rateNever);
    addMenuHandler(h, "_resetScores", &MenuManager::_resetScores);
    addMenuHandler(h, "_showLeaderboard", &MenuManager::_showLeaderboard);
    addMenuHandler(h, "_learnToPlay", &MenuManager::_learnToPlay);
    addMenuHandler(h, "_closeLearnOffer", &MenuManager::_closeLearnOffer);

    addSideMenuHandler(h, "_showSideMenu", &SideMenu::_showSideMenu);
    addSideMenuHandler(h, "_hideSideMenu", &SideMenu::_hideSideMenu);
    addSideMenuHandler(h, "_mainMenu", &SideMenu::_mainMenu);
    addSideMenuHandler(h, "_replayTheGame", &SideMenu::_replayTheGame);
    addSideMenuHandler(h, "_rules", &SideMenu::_rules);
    addSideMenuHandler(h, "_share", &SideMenu::_share);

    // Both screens rate the game the same way.
    h.add("_rateApp", [](const Arg&) { openStorePage(); });
    // The last argument is the name of the object that carries the ChoiceSetting. A different name
    // in the layout turns the press into a logged warning.
    addChoiceHandler(h, "_toggleComputerSpeed", "btn_computerSpeed");
    addChoiceHandler(h, "_toggleComputerLevel", "btn_computerLevel");
    addChoiceHandler(h, "_toggleDuelHints", "btn_duelHints");
    // The win panel's buttons leave without confirmation, with or without
    // a side menu on the screen.
    h.add("_replayTheGameWithoutPopUp", [](const Arg&) {
        if (SideMenu::instance)
            SideMenu::instance->_replayTheGameWithoutPopUp();
        else
            engine::Engine::get().loadScene("gameScene");
    });
    h.add("_goToMenuWithoutPopUp", [](const Arg&) {
        if (SideMenu::instance)
            SideMenu::instance->_goToMenuWithoutPopUp();
        else
            engine::Engine::get().loadScene("menuScene");
    });
    // The rules panel is on the menu screen too, where no side menu exists.
    h.add("_showHideHelp", [](const Arg& a) {
        // The argument carries the wanted state, not a toggle: true shows the rules, false hides
        // them. With a side menu the call goes through it; otherwise the panel is found by name
        // and shown or hidden directly.
        bool shown = a.asBool(false);
        if (SideMenu::instance) return SideMenu::instance->_showHideHelp(shown);
        engine::Node* panel = engine::Engine::get().canvas().findInTree("panel_help");
        if (!panel) return engine::logWarning("_showHideHelp: no rules panel on this screen");
        shown ? showRules(*panel) : hideRules(*panel);
    });
}

// {"type": "Lift", "lift": 0.8}: the drop shadow of a raised panel;
// {"type": "ComputerSpeedSetting"} on the computer speed button,
// {"type": "ComputerLevelSetting"} on the computer level button,
// {"type": "DuelHintsSetting"} on the duel hints button.
void addComponentTypes(engine::LayoutLoader& loader) {
    // std::pair deduces const char* for the first member whatever the length of the name, which
    // gives the entries one common type and lets them share a list.
    for (const auto& entry : {std::pair{"ComputerSpeedSetting", &kComputerSpeedChoice},
                              std::pair{"ComputerLevelSetting", &kComputerLevelChoice},
                              std::pair{"DuelHintsSetting", &kDuelHintsChoice}}) {
        // The pointer is copied out because the list ends with the loop while the loader keeps the
        // lambda. The Choice it points to must live on for as long as layouts are loaded.
        const Choice* choice = entry.second;
        loader.addComponentType(entry.first,
                                [choice](engine::Node& n, const nlohmann::json&) { n.add<ChoiceSetting>(*choice); });
    }
    loader.addComponentType("Lift", [](engine::Node& n, const nlohmann::json& spec) {
        // The image is fetched while the Lift entry is being read, so it must already be on the
        // object by then. An object without one stops the loading with an exception.
        auto* img = n.get<engine::Image>();
        if (!img) throw std::invalid_argument("Lift needs an image on the same object");
        // A spec without "lift" gets 0.5.
        img->lift = spec.value("lift", 0.5f);
    });
}

// Moves the named top-level objects above everything else, in this order.
void raise(engine::Node& canvas, std::initializer_list<const char*> names) {
    // Each object found is put under the canvas again and so lands above those before it: the last
    // name in the list ends up on top. Names absent from the screen are skipped, which lets a
    // layout leave one out.
    for (const char* name : names)
        if (engine::Node* n = canvas.findChild(name)) n->setParent(&canvas, false);
}

// Gives the rules panel its follower component; a screen without the panel is left as it is.
void followLayoutInRules(engine::Node& canvas) {
    if (engine::Node* rules = canvas.findChild("panel_help")) rules->add<RulesPanelFollower>();
}

// Runs for a canvas whose layouts are already loaded, since bind() throws on a missing object.
void attachMenu(engine::Node& canvas) {
    canvas.add<MenuManager>()->bind(canvas, kMenuLayout);
    followLayoutInRules(canvas);
    // The popups lie above every layout of the screen, the carousel included.
    raise(canvas, {"panel_help", "newGame", "panel_statistics", "panel_settings", "ratePanel"});
    // False means this is not the card table: Escape closes popups but opens no side menu, and
    // Ctrl+N does nothing.
    addKeyCommands(canvas, false);
}

void attachSideMenu(engine::Node& canvas) {
    auto* menu = canvas.add<SideMenu>();
    menu->bind(canvas, kSideMenuLayout, kRulesLayout);
    followLayoutInRules(canvas);
    // Bottom to top: the table, the blocking layer, the table's win panel
    // (which shows the layer and must stay pressable), then the side menu
    // with its button, dialog, rules and notice.
    raise(canvas, {"img_block", "panel_winner", "sideMenuArea", "btn_sideMenu", "img_areYouSure", "panel_help",
                   "txt_shareNotice"});
    // The table's manager has to exist by now, because the hooks are set here and nowhere later in
    // this controller. Without it the side menu still works, but the table is neither blocked nor
    // paused by it.
    if (auto* gm = table::GameManager::instance) {
        // Both hooks ask for SideMenu::instance at each call instead of capturing `menu`. With no
        // side menu the first does nothing and the second reports that the game is not paused.
        gm->blockInput = [] {
            if (SideMenu::instance) SideMenu::instance->showBlock();
        };
        gm->pausedHook = [] { return SideMenu::instance && SideMenu::instance->pausesTheGame(); };
    }
    addSideMenuToDump(engine::Engine::get(), *menu);
    addKeyCommands(canvas, true);
}

}  // namespace

// The rules layout is added to both the menu and the game scene, as either can open the rules. The
// scene names here must match those given to loadScene.
void install(screens::ScreenKit& kit) {
    registerMenuIcons(engine::Engine::get().pictures());
    connectSoundSwitch(engine::Engine::get());
    addHandlers(kit.handlers());
    addComponentTypes(kit.loader());

    kit.addLayout("splashScene", kSplashLayout);
    kit.addController("splashScene", [](engine::Node& canvas) { canvas.add<Splashscreen>(); });

    kit.addLayout("menuScene", kMenuLayout);
    kit.addLayout("menuScene", kRulesLayout);
    kit.addController("menuScene", attachMenu);

    kit.addLayout("gameScene", kSideMenuLayout);
    kit.addLayout("gameScene", kRulesLayout);
    kit.addController("gameScene", attachSideMenu);
}

}  // namespace menus

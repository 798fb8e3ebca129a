/*
 * Registers the card table with the screen kit: button handlers, component types for the layouts,
 * and the layouts and controllers of the normal and the guided scene. Handlers and component types
 * are found by their string names, so a name changed here must change wherever it is used. The
 * handlers hold no table of their own; they ask for GameManager::instance at each press and do
 * nothing to the game when there is none.
 */
#include <nlohmann/json.hpp>

#include "engine/Contact.h"
#include "engine/Engine.h"
#include "screens/Installers.h"
#include "screens/ScreenKit.h"
#include "table/ArrangeCards.h"
#include "table/ArrangeCardsMiddle.h"
#include "table/ArrangeCardsWaste.h"
#include "table/Card.h"
#include "table/CardArt.h"
#include "table/CardSounds.h"
#include "table/Deck.h"
#include "table/DropHighlights.h"
#include "table/GameManager.h"
#include "table/GuidedGame.h"
#include "table/HandDepth.h"
#include "table/HintDisplay.h"
#include "table/KeyboardPlay.h"
#include "table/MoveMarks.h"
#include "table/RefusalNotice.h"
#include "table/TableInspector.h"
#include "table/TableLegend.h"
#include "table/TableNames.h"
#include "table/TableSounds.h"
#include "table/WinCelebration.h"

namespace table {

namespace {

GameManager* gm() { return GameManager::instance; }

void addHandlers(engine::HandlerRegistry& h) {
    // In a remote game a press with the argument false goes to the remote side, and mayPass is not
    // asked here. With true it takes the local path even then. On that path an unset mayPass
    // allows the pass, while a set one can refuse it.
    h.add("_skipTurn", [](const engine::HandlerArg& a) {
        if (gm() && gm()->remote && !a.asBool(false)) return gm()->remote->passPressed();
        if (gm() && (!gm()->mayPass || gm()->mayPass())) gm()->_skipTurn(a.asBool(false));
    });
    h.add("_checkQuandelButton", [](const engine::HandlerArg& a) {
        if (gm() && gm()->remote) return gm()->remote->callPressed(a.asInt(0));
        if (gm()) gm()->_checkQuandelButton(a.asInt(0));
    });
    h.add("hint", [](const engine::HandlerArg&) {
        if (gm()) gm()->_showHint();
    });
    // Split like the pass: in a remote game only a call with the argument false is handed to the
    // remote side, and true acts on the local panel directly.
    h.add("_showQuandel", [](const engine::HandlerArg& a) {
        if (gm() && gm()->remote && !a.asBool(false)) return gm()->remote->panelClosePressed();
        if (gm()) gm()->_showQuandel(a.asBool(false));
    });
    // Leaving the win panel; the side menu installs the full handlers.
    h.add("_replayTheGameWithoutPopUp", [](const engine::HandlerArg&) { engine::Engine::get().loadScene("gameScene"); });
    h.add("_goToMenuWithoutPopUp", [](const engine::HandlerArg&) { engine::Engine::get().loadScene("menuScene"); });
    // The guided game can be left at any step, straight to the menu: it
    // keeps nothing that a question would protect.
    h.add("_leaveGuide", [](const engine::HandlerArg&) { engine::Engine::get().loadScene("menuScene"); });
}

// Used both to register the guided layout and to bind the guided game, so the two cannot name
// different files.
constexpr const char* kGuideLayoutFile = "guide.json";

void addComponentTypes(engine::LayoutLoader& loader) {
    loader.addComponentType("ArrangeCards", [](engine::Node& n, const nlohmann::json&) { n.add<ArrangeCards>(); });
    loader.addComponentType("ArrangeCardsMiddle", [](engine::Node& n, const nlohmann::json&) { n.add<ArrangeCardsMiddle>(); });
    loader.addComponentType("ArrangeCardsWaste", [](engine::Node& n, const nlohmann::json&) { n.add<ArrangeCardsWaste>(); });
    loader.addComponentType("Deck", [](engine::Node& n, const nlohmann::json&) { n.add<Deck>()->useCardArt(); });
    // The layout's "pile" entry names the pile to measure. A missing entry gives an empty name,
    // but one that is not a string makes value() throw.
    loader.addComponentType("HandDepth", [](engine::Node& n, const nlohmann::json& spec) {
        n.add<HandDepth>(spec.value("pile", std::string()));
    });
    loader.addComponentType("DropHighlights", [](engine::Node& n, const nlohmann::json&) { n.add<DropHighlights>(); });
    loader.addComponentType("HintDisplay", [](engine::Node& n, const nlohmann::json&) { n.add<HintDisplay>(); });
    loader.addComponentType("MoveMarks", [](engine::Node& n, const nlohmann::json&) { n.add<MoveMarks>(); });
    loader.addComponentType("RefusalNotice", [](engine::Node& n, const nlohmann::json&) { n.add<RefusalNotice>(); });
    loader.addComponentType("WinCelebration", [](engine::Node& n, const nlohmann::json&) { n.add<WinCelebration>(); });
    loader.addComponentType("TableLegend", [](engine::Node& n, const nlohmann::json&) { n.add<TableLegend>(); });
    // The button and contact area are adjusted only if the node already has them when this runs,
    // so a layout must add them before the Card.
    loader.addComponentType("Card", [](engine::Node& n, const nlohmann::json&) {
        Card* c = n.add<Card>();
        c->cardBack = kCardBackPicture;
        // The keyboard focuses the piles, not each card.
        if (auto* b = n.get<engine::Button>()) b->focusable = false;
        if (auto* area = n.get<engine::ContactArea>()) area->reportsContacts = true;
    });
}

}  // namespace

void install(screens::ScreenKit& kit) {
    registerCardArt(engine::Engine::get().pictures());
    addHandlers(kit.handlers());
    addComponentTypes(kit.loader());
    kit.addLayout("gameScene", kLayoutFile);
    kit.addController("gameScene", [](engine::Node& canvas) {
        auto* g = canvas.add<GameManager>();
        g->bind(canvas, kLayoutFile);
        // The legend is optional: without a node of that name g->legend keeps its value. The
        // lookup relies on the layout's nodes having been built before the controller runs.
        if (engine::Node* legend = canvas.findInTree("legend")) g->legend = legend->get<TableLegend>();
        installTableInspector(engine::Engine::get(), *g);
        // Made when a table first opens: synthesising them takes a few
        // milliseconds that the first screen should not wait for.
        registerCardSounds(engine::Engine::get().sounds());
        canvas.add<TableSounds>();
        canvas.add<KeyboardPlay>();
    });
    kit.addSetUp("guidedScene", [] { playOnACopyOfTheStore(engine::Engine::get()); });
    kit.addLayout("guidedScene", kGuideLayoutFile);
    kit.addController("guidedScene", [](engine::Node& canvas) {
        // This controller creates no GameManager itself. If none exists at this point, the scene
        // opens without a GuidedGame.
        if (GameManager* g = GameManager::instance) canvas.add<GuidedGame>()->bind(canvas, *g, kGuideLayoutFile);
    });
}

}  // namespace table

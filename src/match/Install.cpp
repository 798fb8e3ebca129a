/*
 * Connects the match feature to the screens: it registers the named handlers the layouts use, and
 * adds a layout and a controller to the menu scene and to the game scene. Handlers find their
 * target through static instances at the moment they run, so they can be registered before any
 * scene exists.
 */
#include "engine/Engine.h"
#include "match/FriendPanel.h"
#include "match/RemoteDuel.h"
#include "screens/Installers.h"
#include "screens/ScreenKit.h"
#include "table/GameManager.h"

namespace match {

namespace {

constexpr const char* kFriendLayout = "friend.json";
constexpr const char* kMatchLayout = "match.json";

// Null when no panel exists, since the panel clears the instance on destruction; each handler
// tests for that and then does nothing.
FriendPanel* panel() { return FriendPanel::instance; }

void addHandlers(engine::HandlerRegistry& h) {
    h.add("_playFriend", [](const engine::HandlerArg&) { if (auto* p = panel()) p->open(); });
    h.add("_friendClose", [](const engine::HandlerArg&) { if (auto* p = panel()) p->close(); });
    h.add("_friendHost", [](const engine::HandlerArg&) { if (auto* p = panel()) p->host(); });
    h.add("_friendJoin", [](const engine::HandlerArg&) { if (auto* p = panel()) p->join(); });
    h.add("_friendResume", [](const engine::HandlerArg&) { if (auto* p = panel()) p->resume(); });
    h.add("_friendCopyCode", [](const engine::HandlerArg&) { if (auto* p = panel()) p->copyCode(); });
    h.add("_friendFocusCode", [](const engine::HandlerArg&) { if (auto* p = panel()) p->focus("code"); });
    h.add("_friendFocusName", [](const engine::HandlerArg&) { if (auto* p = panel()) p->focus("name"); });
    // The win panel of a match: back to the menu, on the friend panel.
    h.add("_newMatch", [](const engine::HandlerArg&) {
        // The wish is recorded before the scene changes, because the new panel's start asks for
        // it.
        MatchSession::current().openFriendPanel();
        engine::Engine::get().loadScene("menuScene");
    });
    h.add("_leaveMatch", [](const engine::HandlerArg&) {
        auto* gm = table::GameManager::instance;
        // The cast gives null when the table has no remote or one of another type, and the handler
        // then does nothing.
        if (auto* duel = gm ? dynamic_cast<RemoteDuel*>(gm->remote) : nullptr) duel->leaveMatch();
    });
}

}  // namespace

void install(screens::ScreenKit& kit) {
    addHandlers(kit.handlers());
    kit.addLayout("menuScene", kFriendLayout);
    kit.addController("menuScene", [](engine::Node& canvas) { canvas.add<FriendPanel>()->bind(canvas, kFriendLayout); });
    kit.addLayout("gameScene", kMatchLayout);
    kit.addController("gameScene", [](engine::Node& canvas) {
        auto* gm = table::GameManager::instance;
        // The order matters: without a GameManager the test stops early and the session's request
        // is not taken. A game scene opened without that request gets no remote duel.
        if (!gm || !MatchSession::current().takeTableWanted()) return;
        RemoteDuel::attachIfMatch(canvas, *gm);
    });
}

}  // namespace match

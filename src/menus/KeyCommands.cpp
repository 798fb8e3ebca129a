/*
 * Turns key presses into the clicks they stand for. One handler per screen tries the open rules
 * first, then Escape, then Ctrl+N on the card table, and returns whether the key was used. Nearly
 * everything goes through table::pressBoundButton, so a key follows the same path as the button,
 * and a false from it lets the next choice be tried or the key go unused.
 */
#include "menus/KeyCommands.h"

#include <string_view>

#include "engine/Engine.h"
#include "engine/Ui.h"
#include "menus/SideMenu.h"
#include "table/KeyboardPlay.h"

namespace menus {

namespace {

constexpr float kScrollStep = 80;   // canvas units per arrow key
constexpr float kScrollPage = 600;  // per page key

const Closer* closerOf(const engine::Node& n) {
    for (const Closer& c : kClosers)
        if (n.name() == c.panel) return &c;
    return nullptr;
}

// The topmost open panel that Escape closes, by drawing order.
bool closeTopmost(engine::Node& canvas) {
    // Later children are drawn over earlier ones, so the walk runs backwards. This order decides
    // what closes, not the order of kClosers.
    const auto& children = canvas.children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        engine::Node& n = **it;
        if (!n.activeInHierarchy()) continue;
        // The first open panel found settles the matter: if its button cannot be pressed, nothing
        // beneath it is closed instead.
        if (const Closer* c = closerOf(n)) return table::pressBoundButton(canvas, c->handler, &n);
    }
    return false;
}

bool escapeOnTable(engine::Node& canvas) {
    if (closeTopmost(canvas)) return true;
    if (SideMenu::instance && SideMenu::instance->isOpen()) return table::pressBoundButton(canvas, "_hideSideMenu");
    return table::pressBoundButton(canvas, "_showSideMenu");
}

// The question first, as the side menu's own restart item asks it; from the
// win panel its replay button (a match's: its new match), which needs none.
bool restartAfterTheQuestion(engine::Node& canvas) {
    for (const char* again : {"_replayTheGameWithoutPopUp", "_newMatch"})
        if (table::pressBoundButton(canvas, again)) return true;
    SideMenu* menu = SideMenu::instance;
    // While the question is already showing, Ctrl+N does not ask it again.
    if (!menu || menu->img_areYouSure->activeSelf()) return false;
    if (table::pressBoundButton(canvas, "_replayTheGame")) return true;
    // With the side menu closed, its button is pressed first; if that is refused, no question
    // appears. Then the question is raised by a direct call.
    if (menu->isOpen() || !table::pressBoundButton(canvas, "_showSideMenu")) return false;
    menu->_replayTheGame();
    return true;
}

bool scrollRules(engine::Node& canvas, const engine::KeyPress& k) {
    engine::Node* help = canvas.findChild("panel_help");
    if (!help || !help->activeInHierarchy()) return false;
    engine::Node* scroll = help->findInTree("Scroll");
    auto* view = scroll ? scroll->get<engine::ScrollView>() : nullptr;
    if (!view) return false;
    using engine::Key;
    const float by = k.is(Key::Down) ? kScrollStep : k.is(Key::Up) ? -kScrollStep
                   : k.is(Key::PageDown) ? kScrollPage : k.is(Key::PageUp) ? -kScrollPage : 0;
    // Zero marks a key that does not scroll, which is passed on to the other commands.
    if (by == 0) return false;
    view->scrollBy(by);
    return true;
}

}  // namespace

void addKeyCommands(engine::Node& canvas, bool cardTable) {
    // The handler holds a handle, so once the canvas is gone it ignores the key.
    engine::Node::Handle screen = canvas.handle();
    engine::Engine::get().keyboard().addHandler([screen, cardTable](const engine::KeyPress& k) {
        auto canvas = screen.lock();
        if (!canvas) return false;
        if (scrollRules(*canvas, k)) return true;
        // Repeats are ignored, or holding Escape on the table would open and close the side menu
        // in turn. Scrolling above does accept them.
        if (k.is(engine::Key::Escape) && !k.repeat) return cardTable ? escapeOnTable(*canvas) : closeTopmost(*canvas);
        if (cardTable && k.ctrl && k.isLetter('N') && !k.repeat) return restartAfterTheQuestion(*canvas);
        return false;
    });
}

}  // namespace menus

#pragma once
// The keys of the menus, on the menu screen and over the card table:
//   Escape   closes what lies on top (the question, the rules, a popup, the
//            side menu, the fault panel); with nothing open on the card
//            table it opens the side menu;
//   Ctrl+N   on the card table, asks whether to restart (the side menu's
//            question), or from the win panel starts the next game;
//   Up, Down, PageUp, PageDown scroll the rules while they are open.
// Each presses the button a click would press, only when a click could.
namespace engine {
class Node;
}

namespace menus {

// Escape's choice among what is open, topmost first: the panel and the
// handler of its closing button.
struct Closer {
    const char* panel;
    const char* handler;
};
inline constexpr Closer kClosers[] = {
    {"img_areYouSure", "_disableAreYouSure"}, {"panel_help", "_showHideHelp"},   {"ratePanel", "_rateNo"},
    {"panel_settings", "_hideSettings"},      {"panel_statistics", "_hideStats"}, {"newGame", "_closePlay"},
    {"panel_quandel", "_showQuandel"},       {"panel_friend", "_friendClose"},
};

// Adds the keys to the screen whose canvas this is.
void addKeyCommands(engine::Node& canvas, bool cardTable);

}  // namespace menus

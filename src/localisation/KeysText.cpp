/*
 * Keeps the keyboard help in French and English and appends it to the rules of the same language.
 * keysText() returns a view of a constant, while rulesPageWithKeys() builds a new string on each
 * call.
 */
#include "localisation/KeysText.h"

#include "localisation/RulesText.h"

namespace localisation {

namespace {

// A no-break space (U+00A0) keeps ";", ":" and the guillemets on the line
// of their word, as on the French rules page.
constexpr std::string_view kFrenchKeys =
    "Jouer au clavier :\n"
    "\n"
    "Tab et Maj+Tab, ou les flèches, déplacent le cadre jaune entre les tas et les boutons. Entrée ou Espace "
    "appuie sur le bouton encadré\u00A0; sur un tas, la touche prend la carte du dessus, puis la pose sur le "
    "tas encadré ensuite, comme si vous l’y aviez glissée. Échap remet la carte prise à sa place, ferme les "
    "règles, une question ou une fenêtre, et sinon ouvre le menu.\n"
    "– P\u00A0: passer\u00A0;\n"
    "– Q\u00A0: crier «\u00A0Quandel\u00A0!\u00A0» sur le dernier coup de l’adversaire\u00A0;\n"
    "– H\u00A0: voir un conseil\u00A0;\n"
    "– Ctrl+N\u00A0: recommencer la partie, après la question\u00A0;\n"
    "– F11\u00A0: plein écran.";

// Lists the same keys in the same order as the French text, so a changed key has to be edited in
// both.
constexpr std::string_view kEnglishKeys =
    "Playing with the keyboard:\n"
    "\n"
    "Tab and Shift+Tab, or the arrow keys, move the yellow frame between the piles and the buttons. Enter or "
    "Space presses the framed button; on a pile it takes up the top card, then puts it down on the pile you "
    "frame next, as if you had dragged it there. Escape puts a card taken up back, closes the rules, a "
    "question or a popup, and otherwise opens the menu.\n"
    "– P: pass;\n"
    "– Q: call \"Quandel!\" on your opponent's last move;\n"
    "– H: show a hint;\n"
    "– Ctrl+N: restart the game, after the question;\n"
    "– F11: full screen.";

}  // namespace

std::string_view keysText(bool french) { return french ? kFrenchKeys : kEnglishKeys; }

std::string rulesPageWithKeys(bool french) {
    // Copied into a string because the rules are a view of constant text, which cannot be appended
    // to.
    std::string page(french ? frenchRulesText() : englishRulesPage());
    // The blank line is also where illustratedRulesPage() separates paragraphs, so the keys'
    // heading starts a paragraph of its own and does not run on from the last rule.
    return page + "\n\n" + std::string(keysText(french));
}

}  // namespace localisation

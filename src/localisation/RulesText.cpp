/*
 * Holds the rules in both languages and cuts a page into stretches of text with pictures between
 * them. illustratedRulesPage() walks the page paragraph by paragraph and asks pictureAfter()
 * whether one belongs below it, which is decided by comparing the paragraph's opening words with
 * kAnchors. Those openings repeat words of the two texts, so the texts and the anchors have to be
 * changed together. rulesPictureIds() reads the same table, so a picture added there is listed as
 * well.
 */
#include "localisation/RulesText.h"

#include <algorithm>

namespace localisation {

namespace {

// The French page keeps the vocabulary of the table game (the quandel for the
// reserve, the talon for the hand, the pot for the waste, the columns for the
// extra slots) but states the deal and the obligations this game enforces.
// A no-break space (U+00A0) keeps ";", ":" and the guillemets on the line of
// their word, as French typography wants; the headings keep plain spaces.
constexpr std::string_view kFrenchRules =
    "Commencer une partie de quandel :\n"
    "\n"
    "La quandel se joue à deux, chacun avec un jeu complet de cinquante-deux cartes, battu et distribué "
    "sur sa moitié de la table.\n"
    "\n"
    "Chaque joueur reçoit sa quandel\u00A0: treize cartes posées faces visibles l’une sur l’autre, si bien "
    "que seule celle du dessus se voit et se joue. Les quatre cartes suivantes sont retournées dans quatre "
    "des huit colonnes des côtés de la table, celles de l’adversaire occupant les quatre autres.\n"
    "\n"
    "Les trente-cinq cartes qui restent forment le talon, faces cachées\u00A0; les cartes que l’on en tire "
    "vont sur le pot.\n"
    "\n"
    "Les huit tas du milieu sont vides au départ. Chacun attend un as, sur lequel on pose ensuite, dans "
    "l’ordre, les cartes de sa couleur, du deux jusqu’au roi.\n"
    "\n"
    "Comment jouer une partie de quandel :\n"
    "\n"
    "Le joueur 1 commence toujours. Un as va toujours au milieu\u00A0; s’il "
    "quitte une colonne, il y libère une place.\n"
    "\n"
    "Dans les colonnes, une carte se pose, en descendant, sur une carte de l’autre teinte et "
    "de la valeur immédiatement supérieure\u00A0: un sept rouge sur un huit noir, par exemple. "
    "Une colonne vide accepte n’importe quelle carte\u00A0: chaque carte déplacée peut ainsi libérer une "
    "nouvelle place.\n"
    "\n"
    "Une carte peut aussi être posée sur la quandel ou sur le pot de l’adversaire lorsqu’elle est de la "
    "même couleur que sa carte du dessus et d’une valeur au-dessus ou au-dessous.\n"
    "\n"
    "Le pot ne se joue que lorsque la quandel est vide. Quand plus rien ne va, on tire la carte du dessus "
    "du talon et on la place\u00A0; une fois retournée, elle doit quitter le talon avant que l’on touche de "
    "nouveau à la quandel. La poser sur son propre pot termine le tour, comme «\u00A0Passer\u00A0». "
    "Un talon épuisé est remplacé par le pot retourné.\n"
    "\n"
    "Pour résumé, les opérations successives sont :\n"
    "– monter les cartes sur les tas du milieu\u00A0: d’abord celles de la quandel et des colonnes, puis "
    "celles du talon et du pot\u00A0;\n"
    "– charger la quandel ou le pot de l’autre joueur\u00A0;\n"
    "– placer le plus de cartes possible sur les tas du milieu en libérant des places\u00A0;\n"
    "– surveiller les fautes de l’adversaire\u00A0: à deux, on les signale avec son bouton "
    "«\u00A0QUANDEL\u00A0», et la main vous revient.\n"
    "\n"
    "Les fautes à éviter lorsque l’on joue à la quandel :\n"
    "\n"
    "Certains coups passent avant tous les autres, et jouer autre chose tant que l’un d’eux reste possible "
    "est une faute\u00A0:\n"
    "– ne pas monter au milieu la carte de la quandel ou d’une colonne qui peut y aller\u00A0;\n"
    "– poser une carte du talon dans une colonne vide alors que la carte de la quandel pouvait y aller\u00A0;\n"
    "– ne pas monter au milieu la carte du talon ou du pot qui peut y aller.\n"
    "\n"
    "Une faute coûte cher\u00A0: le coup est repris, la raison s’affiche, la carte qu’il fallait jouer "
    "s’allume en rouge et la main passe à l’adversaire. En partie à un joueur, l’ordinateur vérifie chacun "
    "de vos coups\u00A0; à deux, c’est à l’adversaire de la repérer.\n"
    "\n"
    "Comment gagner à la quandel :\n"
    "\n"
    "Le premier joueur qui a placé toutes ses cartes, celles de sa quandel comme celles de son talon et "
    "de son pot, gagne la partie. Jouez vite, mais restez attentif\u00A0: chaque faute rend la main à votre "
    "adversaire.";

// The English page describes the deal and the obligations as this game
// enforces them.
constexpr std::string_view kEnglishRules =
    "Starting a game of Quandel:\n"
    "\n"
    "Quandel is a duel for two players, each with a full deck of fifty-two cards. Both decks are shuffled and "
    "dealt at once, each on its own half of the table.\n"
    "\n"
    "Thirteen of your cards make up your reserve. They are all dealt face up, squared in one pile, so only the "
    "top card shows and only it can be played. The next four go face up into four of the eight extra slots "
    "at the sides of the table, one card each; your opponent's four fill the others. In the extra slots cards "
    "are built downwards in alternating colours. The thirty-five cards left over are your hand, a face-down "
    "stock; the cards you turn over from it form your waste.\n"
    "\n"
    "The eight foundations in the middle start empty. Each one waits for an ace, and is then built up by "
    "suit, from the two to the king.\n"
    "\n"
    "How to play a game of Quandel:\n"
    "\n"
    "Player 1 always begins: in a solo game that is you, in a duel the first of the two players. On your turn "
    "you move cards one at a time: the top card of your reserve, of your hand or of an extra slot. An ace "
    "always goes to the middle, and the next card of its suit may follow it there.\n"
    "\n"
    "In the extra slots a card goes on one of the other colour and one value higher, a red seven on a black "
    "eight for example. An empty slot takes any card, so every card you move away can open a new space.\n"
    "\n"
    "You may also load your opponent's reserve or waste with a card of the same suit that is one value higher "
    "or one lower than its top card.\n"
    "\n"
    "Your waste can be played from only while your reserve is empty. When nothing else fits, draw the top "
    "card of your hand and place it; once it is turned up it must leave your hand before you touch your "
    "reserve again. Laying it on your own waste ends your turn; so does Pass, which turns the next card of "
    "your hand onto your waste. When your hand runs out, your waste is turned over and becomes your hand "
    "again.\n"
    "\n"
    "In short, on each turn:\n"
    "– move cards up to the foundations: the reserve and the extra slots first, then the hand and the waste;\n"
    "– load your opponent's reserve or waste;\n"
    "– place as many cards as you can on the foundations by opening spaces;\n"
    "– watch your opponent's moves for faults.\n"
    "\n"
    "Faults to avoid when playing Quandel:\n"
    "\n"
    "Some moves come before all others: a reserve card or a card of the extra slots that can go onto a "
    "foundation goes there; a reserve card that can go into an empty slot goes there before any card of your "
    "hand does; and a hand or waste card that can go onto a foundation goes there.\n"
    "\n"
    "Making any other move while one of these is open is a fault. The move is taken back, the reason is "
    "shown, the card you should have played lights up in red, and the turn passes to your opponent.\n"
    "\n"
    "In a solo game the computer checks each of your moves at once. In a duel it is up to your opponent to "
    "spot the fault and press their Quandel! button.\n"
    "\n"
    "How to win at Quandel:\n"
    "\n"
    "The first player to place every card of their hand, waste and reserve wins. Play quickly, but stay "
    "alert: every fault hands the turn to your opponent.";

// Each picture follows the paragraph that states its rule; the paragraph is
// known by its opening words in either language.
struct PictureAnchor {
    // Points at a string literal, so it stays valid for the whole run and pictureAfter() can
    // return it as it is.
    const char* picture;
    // Has to match from the first byte of a paragraph, including case and punctuation. It may stop
    // in mid-sentence, but must be long enough to fit no other paragraph.
    std::string_view english;
    std::string_view french;
};

// Nothing checks these against the texts: if a paragraph's opening is reworded, its picture
// silently drops out of the page. The two openings of a row need not be translations of each
// other. For "faultCalled" the English rules give the solo check a paragraph of its own, while the
// French ones state it at the end of the paragraph on what a fault costs.
constexpr PictureAnchor kAnchors[] = {
    {"tableParts", "The eight foundations in the middle start empty", "Les huit tas du milieu sont vides"},
    {"buildOnSlot", "In the extra slots a card goes on", "Dans les colonnes, une carte se pose"},
    {"loadOpponent", "You may also load your opponent", "Une carte peut aussi être posée sur la quandel"},
    {"obligations", "Some moves come before all others", "Certains coups passent avant tous les autres"},
    {"faultCalled", "In a solo game the computer checks", "Une faute coûte cher"},
};

// Tries both languages, so the caller need not say which one the page is in. The first matching
// row wins, and null means that no picture follows. An empty paragraph, or one shorter than an
// opening, matches nothing.
const char* pictureAfter(std::string_view paragraph) {
    for (const PictureAnchor& a : kAnchors)
        if (paragraph.starts_with(a.english) || paragraph.starts_with(a.french)) return a.picture;
    return nullptr;
}

}  // namespace

// Each piece holds either text or a picture id, with the other left empty. Paragraphs without a
// picture are gathered into one text piece up to and including the next illustrated one. If only B
// has a picture, "A\n\nB\n\nC" becomes the text "A\n\nB", the picture, and the text "C". A page
// without any anchor comes back as a single text piece, and an empty page gives no pieces.
std::vector<RulesPiece> illustratedRulesPage(std::string_view page) {
    constexpr std::string_view kBreak = "\n\n";
    std::vector<RulesPiece> pieces;
    std::string run;
    std::size_t start = 0;
    // The start may equal the size, which happens for an empty page or one that ends in a blank
    // line; the paragraph is then empty. After the last paragraph the start lies two past the end,
    // which stops the loop.
    while (start <= page.size()) {
        // find() returns npos when no blank line is left, and min() turns that into the end of the
        // page. For "A\n\nB", of size 4, the first round finds 1 and goes on from 3; the second is
        // cut to 4 and goes on from 6, past the end. A single line break does not split, so a list
        // stays with the sentence that introduces it.
        std::size_t end = std::min(page.find(kBreak, start), page.size());
        std::string_view paragraph = page.substr(start, end - start);
        // Puts back the blank line that the split removed, but only between paragraphs of the same
        // run. Next to a picture it is left out, so the text pieces there neither begin nor end
        // with an empty line.
        if (!run.empty()) run += kBreak;
        run += paragraph;
        if (const char* picture = pictureAfter(paragraph)) {
            pieces.push_back({std::move(run), ""});
            pieces.push_back({"", picture});
            // A string that has been moved from is valid but its contents are unspecified, so it
            // is emptied explicitly before the next paragraph is added.
            run.clear();
        }
        start = end + kBreak.size();
    }
    // Text after the last picture. There is none when the page ends with an illustrated paragraph,
    // and no empty piece is added then.
    if (!run.empty()) pieces.push_back({std::move(run), ""});
    return pieces;
}

// The ids come in the order of kAnchors, which is also the order in which the pictures turn up in
// both texts. The list is built on the first call and shared by later ones, so the reference stays
// good while the program runs. It names every picture of the table, whatever page is being shown.
const std::vector<std::string>& rulesPictureIds() {
    static const std::vector<std::string> ids = [] {
        std::vector<std::string> out;
        for (const PictureAnchor& a : kAnchors) out.emplace_back(a.picture);
        return out;
    }();
    return ids;
}

// A view of a constant, which is why the French label table can hold it in a row without copying
// the text.
std::string_view frenchRulesText() { return kFrenchRules; }

// Likewise a view of constant text; a caller that wants to append to it needs a string of its own,
// as rulesPageWithKeys() makes.
std::string_view englishRulesPage() { return kEnglishRules; }

}  // namespace localisation

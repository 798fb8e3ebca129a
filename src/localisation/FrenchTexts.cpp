/*
 * Finds the French text of a label by binary search in two arrays sorted by keyword.
 * frenchTextFor() asks the main table first and then kOwnLabels, both through findIn(). The main
 * table is filled by rows() and sorted once inside table(), while kOwnLabels is a compile-time
 * constant that has to be written in order. The spans and pointers handed out refer to this static
 * data, so callers may keep them while the program runs.
 */
#include "localisation/FrenchTexts.h"

#include <algorithm>
#include <array>

#include "localisation/RulesText.h"

namespace localisation {

namespace {

using Table = std::array<FrenchText, 62>;

// The rows as the layouts' keywords name them; the rules row points at the
// rules text, hence a table built at first use rather than a constant.
Table rows() {
    // The row count is part of the Table type and has to change with the rows. One row too many
    // does not compile, but one too few does: it leaves a row with an empty keyword, which sorts
    // to the front and would be found for an empty keyword.
    return {{
        {"activateSounds", "Activer les sons"},
        {"areYouSure", "Etes-vous sûre?"},
        {"asshole", "Trouduc"},
        {"citizen", "Ouvrier"},
        {"click", "Cliquez pour continuer"},
        {"congratulations", "Félicitations"},
        {"continue", "Continuer"},
        {"continueGame", "Continuer partie"},
        {"defeat", "Défaite"},
        {"didYouEnjoy", "Avez-vous aimé le jeu"},
        {"game", "Jouer"},
        {"gamesPlayed", "Parties jouées"},
        {"gamesWon", "Parties gagnées"},
        {"general", "General"},
        {"help", "Aide"},
        {"highestScore", "Score le plus élevé"},
        {"home", "Menu"},
        {"introduction", "Introduction"},
        {"leaderboard", "Classement"},
        {"letsGo", "C'est parti"},
        {"lowestMoves", "Le moins de déplacements"},
        {"mainMenu", "Menu principal"},
        {"menu", "MENU"},
        {"nameOfPlayers", "Noms des joueurs"},
        {"neverAskMeAgain", "Ne plus me le demander"},
        {"newGame", "Nouvelle partie"},
        {"noGoBack", "Non, retour"},
        {"noOfPlayers", "Nombre de joueurs"},
        {"noQuandel", "There's no Quandel.\nYou cannot say Quandel on your next turn."},
        {"notes", "Notes"},
        {"notifications", "NOTIFICATIONS"},
        {"pass", "Passer"},
        {"passAndPlay", "Jouer à plusieurs"},
        {"play", "Jouer"},
        {"player", "Joueur"},
        {"president", "Président"},
        {"quandel", "QUANDEL"},
        {"quitText", "Etes-vous sûre de vouloir quitter?"},
        {"rateTheApp", "Noter l'application"},
        {"rateUs", "Notez-nous"},
        {"receiveNotifications", "Recevoir les notifications"},
        {"replay", "Rejouer"},
        {"reset", "Réinitialiser"},
        {"restartText", "Etes-vous sûre de vouloir recommencer?"},
        {"rounds", "Rounds"},
        {"rules", "Règles"},
        {"seeScore", "Voir le score"},
        {"settings", "Options"},
        {"share", "Partager"},
        {"showUs", "Montrez-nous votre apréciation en notant notre jeu avec 5 étoiles"},
        {"soloMode", "Un joueur"},
        {"sounds", "Sons"},
        {"stats", "Statistiques"},
        {"textRules", frenchRulesText()},
        {"timePlayed", "Temps joué"},
        {"viceAsshole", "Vice-trouduc"},
        {"vicePresident", "Vice-président"},
        {"win", "Victoire"},
        {"won", "a gagné"},
        {"yesImSure", "Oui, je suis sûr"},
        {"youReallyWantToQuitTheGame", "Voulez-vous vraiment quitter le jeu"},
        {"yourTurn", "Votre tour"},
    }};
}

// Labels of this game's own screens beyond the fixed table above, looked up
// the same way; none of their keywords is one of the table's.
constexpr std::array<FrenchText, 21> kOwnLabels = {{
    {"continueMatch", "Reprendre la partie"},
    {"copyCode", "Copier le code"},
    {"hintButton", "Indice"},
    {"inviteFriend", "Inviter un ami"},
    {"joinFriendHint", "Ou rejoignez la partie de votre ami :"},
    {"joinMatch", "Rejoindre"},
    {"learnOfferText", "Nouveau à la quandel ? Une partie guidée montre chaque règle."},
    {"learnToPlay", "Apprendre à jouer"},
    {"leaveGuide", "Quitter"},
    {"menuSubtitle", "Le duel de patience à deux joueurs"},
    {"newMatch", "Nouvelle partie"},
    {"noQuandelShort", "Pas de Quandel"},
    {"notNow", "Pas maintenant"},
    {"passAndPlayHint", "deux joueurs, un appareil"},
    {"playFriend", "Jouer avec un ami"},
    {"playFriendHint", "Chacun sur son appareil"},
    {"playFriendSub", "deux appareils, par le réseau"},
    {"rulesScrollHint", "Faites glisser pour lire la suite"},
    {"shortestWin", "Victoire la plus rapide"},
    {"soloModeHint", "contre l'ordinateur"},
    {"unfinishedGameNote", "Une partie inachevée se poursuit."},
}};

// Compares bytes, so capitals come before small letters: "noQuandelShort" precedes "notNow"
// because Q sorts before t. It is constexpr so that the order of kOwnLabels can be checked at
// compile time.
constexpr bool byKeyword(const FrenchText& a, const FrenchText& b) { return a.keyword < b.keyword; }

// Sorted by keyword (byte order) so that a look-up is a binary search.
const Table& table() {
    // A function's static is initialised once, on the first call, even if several threads arrive
    // together; later calls just return the sorted table.
    static const Table sorted = [] {
        Table t = rows();
        std::sort(t.begin(), t.end(), byKeyword);
        return t;
    }();
    return sorted;
}

// A template because the two arrays differ in length and so in type. The rows must be sorted by
// byKeyword, or the search can miss a row that exists.
template <class Rows>
const std::string_view* findIn(const Rows& rows, std::string_view keyword) {
    // The probe's text is left empty, as the comparison looks at keywords alone.
    auto it = std::lower_bound(rows.begin(), rows.end(), FrenchText{keyword, {}}, byKeyword);
    // lower_bound() gives the first row not below the keyword, which need not be a match: "playe"
    // lands on "player" and has to be turned down here. A keyword beyond the last row gives end(),
    // which must not be dereferenced, hence the order of the two tests.
    if (it == rows.end() || it->keyword != keyword) return nullptr;
    return &it->text;
}

}  // namespace

// The first call, from here or from frenchTextFor(), builds and sorts the table.
std::span<const FrenchText> frenchTexts() { return table(); }

std::span<const FrenchText> ownLabelFrenchTexts() { return kOwnLabels; }

// For "newMatch" the search of the main table stops at "noGoBack", which is no match, so the
// second array is asked and has it. A keyword present in both would be answered from the main
// table. The result is a pointer so that a missing row can be told from an empty text.
const std::string_view* frenchTextFor(std::string_view keyword) {
    if (const std::string_view* text = findIn(table(), keyword)) return text;
    // A label added out of order stops the build here instead of going missing in look-ups.
    // Duplicates pass this check, and the search would then return the first of them.
    static_assert(std::is_sorted(kOwnLabels.begin(), kOwnLabels.end(), byKeyword));
    return findIn(kOwnLabels, keyword);
}

}  // namespace localisation

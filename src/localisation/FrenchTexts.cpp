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

bool byKeyword(const FrenchText& a, const FrenchText& b) { return a.keyword < b.keyword; }

// Sorted by keyword (byte order) so that a look-up is a binary search.
const Table& table() {
    static const Table sorted = [] {
        Table t = rows();
        std::sort(t.begin(), t.end(), byKeyword);
        return t;
    }();
    return sorted;
}

}  // namespace

std::span<const FrenchText> frenchTexts() { return table(); }

const std::string_view* frenchTextFor(std::string_view keyword) {
    const Table& t = table();
    auto it = std::lower_bound(t.begin(), t.end(), FrenchText{keyword, {}}, byKeyword);
    if (it == t.end() || it->keyword != keyword) return nullptr;
    return &it->text;
}

}  // namespace localisation

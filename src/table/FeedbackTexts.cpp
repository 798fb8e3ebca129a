/*
 * Chooses the table's short messages from the arguments alone and keeps no state. Fixed sentences
 * are returned as string literals, which the caller must not free, while those with a number in
 * them are built as std::string.
 */
#include "table/FeedbackTexts.h"

namespace table {

const char* refusalText(Refusal why, bool french) {
    switch (why) {
        case Refusal::FoundationNeedsNextOfSuit:
            return french ? "Une fondation prend la carte suivante de sa couleur" : "A foundation takes the next card of its suit";
        case Refusal::FoundationNeedsAce:
            return french ? "Une fondation vide commence par un as" : "An empty foundation starts with an ace";
        case Refusal::SlotNeedsLowerOtherColour:
            return french ? "Une valeur de moins, rouge sur noir ou noir sur rouge"
                          : "One value lower, red on black or black on red";
        case Refusal::OpponentNeedsNeighbour:
            return french ? "Une valeur de plus ou de moins, même couleur" : "One value higher or lower, same suit";
        // None shares the nullptr below with any value outside the enum. Without a default label,
        // a compiler can warn when a new Refusal has no text.
        case Refusal::None: break;
    }
    return nullptr;
}

std::string turnPassesText(bool solo, int offender, bool french) {
    if (solo) return french ? "Le tour passe à l'ordinateur." : "The turn passes to the computer.";
    // The offender is turned into the player who is next: 1 gives "2", any other value gives "1".
    const std::string next = std::to_string(offender == 1 ? 2 : 1);
    return french ? "Le tour passe au joueur " + next + "." : "The turn passes to player " + next + ".";
}

const char* matchTurnPassesText(int offender, bool french) {
    if (offender == 1) return french ? "Le tour passe à votre adversaire." : "The turn passes to your opponent.";
    return french ? "Le tour vous revient." : "The turn passes to you.";
}

const char* soloWinTitle(bool personWon, bool french) {
    if (personWon) return french ? "Vous avez gagné !" : "You won!";
    return french ? "L'ordinateur a gagné" : "The computer won";
}

const char* matchWinnerText(bool youWon, bool french) {
    if (youWon) return french ? "Vous avez gagné !" : "You have won!";
    return french ? "Votre adversaire a gagné." : "Your opponent has won.";
}

const char* matchLostTitle(bool french) { return french ? "Partie terminée" : "Match over"; }

std::string movesText(int moves, bool french) {
    // The parentheses matter: without them the number would be appended to the English label only,
    // and the French text would lose it.
    return (french ? "Coups : " : "Moves: ") + std::to_string(moves);
}

const char* newRecordText(bool french) { return french ? "Nouveau record" : "New record"; }

}  // namespace table

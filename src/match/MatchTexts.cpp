/*
 * Turns text and problem codes into the sentence a player reads, in French when `fr` is true and
 * in English otherwise; problemText borrows two of its sentences from textOf, so their wording is
 * kept in one place.
 */
#include "match/MatchTexts.h"

namespace match {

std::string textOf(Text t, bool fr) {
    switch (t) {
        case Text::Connecting: return fr ? "Connexion au serveur…" : "Connecting to the server…";
        case Text::WaitingForFriend: return fr ? "En attente de votre ami…" : "Waiting for your friend…";
        case Text::ShareCode: return fr ? "Donnez ce code à votre ami" : "Give this code to your friend";
        case Text::WaitingForOpponent: return fr ? "En attente de votre adversaire…" : "Waiting for your opponent…";
        case Text::Reconnecting: return fr ? "Connexion perdue, reconnexion…" : "Connection lost, reconnecting…";
        case Text::YourTurn: return fr ? "À vous de jouer" : "Your turn";
        case Text::OpponentsTurn: return fr ? "Votre adversaire joue" : "Your opponent is playing";
        case Text::CheckingCall: return fr ? "Vérification de l'appel…" : "Checking the call…";
        case Text::LeaveMatch: return fr ? "Quitter la partie" : "Leave the match";
        case Text::BadCode: return fr ? "Un code a six lettres ou chiffres." : "A code has six letters or digits.";
        case Text::OpponentLeft: return fr ? "Votre adversaire a quitté la partie." : "Your opponent left the match.";
        case Text::TablesDiffer:
            return fr ? "Partie arrêtée : les deux tables ne concordent plus." : "Match stopped: the two tables no longer agree.";
        case Text::MoveRefused:
            return fr ? "Partie arrêtée : l'autre appareil a joué un coup que les règles refusent."
                      : "Match stopped: the other device played a move the rules refuse.";
        case Text::CodeCopied: return fr ? "Code copié" : "Code copied";
        case Text::MatchOver: return fr ? "Partie terminée" : "Match over";
    }
    // Reached only by a value that no case lists; without it the function would run off its end,
    // which is undefined behaviour.
    return "";
}

// Problem::None gives an empty string, so an empty result means there is nothing to report.
std::string problemText(Problem p, bool fr) {
    switch (p) {
        case Problem::None: return "";
        // May show while the session is still retrying: it sets this problem when a link drops
        // after two earlier retries without ever joining, and clears it on joining.
        case Problem::Unreachable: return fr ? "Impossible de joindre le serveur de parties." : "Cannot reach the match server.";
        case Problem::NoSuchCode: return fr ? "Aucune partie n'a ce code." : "No match has this code.";
        // The session also reports Full when the guest's seat name is already in use at a first
        // join.
        case Problem::Full: return fr ? "Cette partie a déjà deux joueurs." : "This match already has two players.";
        case Problem::Lost: return fr ? "La partie est perdue sur cet appareil." : "The match is lost on this device.";
        // Differing rules versions and lost messages end as Diverged too, so they read the same
        // here; the exact reason goes to the log.
        case Problem::Diverged: return textOf(Text::TablesDiffer, fr);
        case Problem::OpponentLeft: return textOf(Text::OpponentLeft, fr);
    }
    return "";
}

}  // namespace match

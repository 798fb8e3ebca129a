/*
 * Holds the guided lesson as a fixed table that the guided game walks by index, from the first
 * entry to the last. Each entry's kind decides which test ends the step and which moves the gates
 * let through, while its pile names drive both the gates and the gold frames. Texts come in
 * English and French, picked at display time.
 */
#include "table/GuidedSteps.h"

namespace table {

const std::vector<GuidedStep>& guidedSteps() {
    using K = GuidedStep::Kind;
    // Order matters, because each step relies on the piles the earlier ones left. Moving the 7♥
    // empties extraRightB for the 9♥, which uncovers the 4♦ on the reserve; moving the Q♣ empties
    // extraRightD, where the 10♠ then makes the fault. The cards named in the texts must match the
    // guided deal. Done has to stay last: it never finishes, and the step counter leaves it out,
    // so these 11 entries count up to 10/10.
    static const std::vector<GuidedStep> steps = {
        {K::Move, "reserve1", "slotRightSC", "Your reserve's top card is an ace. Drag it to a foundation in the middle.",
         "La carte du dessus de votre réserve est un as : faites-la glisser au milieu."},
        {K::Move, "extraRightB", "extraRightA",
         "Extra slots build down in alternating colours: put the red 7 on the black 8.",
         "Les colonnes descendent en alternant les couleurs : le 7 rouge sur le 8 noir."},
        {K::Move, "reserve1", "extraRightB", "A reserve card that fits an empty slot goes there first: move your 9♥.",
         "Une carte de réserve qui va dans une colonne vide y va d'abord : posez-y le 9♥."},
        {K::TurnHand, "hand1", "", "Nothing else fits: tap your hand to turn its top card.",
         "Plus rien ne va : touchez votre main pour retourner sa carte du dessus."},
        {K::Move, "hand1", "waste1", "The K♦ fits nowhere: lay it on your waste. That ends your turn.",
         "Le K♦ ne va nulle part : posez-le sur votre défausse. Votre tour est fini."},
        {K::Watch, "", "waste2", "The computer's turn: it finds no move and turns a card onto its waste.",
         "Au tour de l'ordinateur : il ne trouve rien et retourne une carte sur sa défausse."},
        {K::Move, "extraRightD", "waste2", "Load your opponent: put your Q♣ on their J♣, same suit, one higher.",
         "Chargez l'adversaire : votre Q♣ sur son J♣, même couleur, une valeur au-dessus."},
        {K::TurnHand, "hand1", "", "Now a fault on purpose. Your 4♦ could fill the empty slot; tap your hand.",
         "Une faute exprès : votre 4♦ pourrait aller dans la colonne vide. Touchez votre main."},
        {K::Fault, "hand1", "extraRightD", "Put the 10♠ into the empty slot, before the 4♦ of your reserve.",
         "Posez le 10♠ dans la colonne vide, avant le 4♦ de votre réserve."},
        {K::ClosePanel, "", "", "Fault! The move is taken back and the turn passes. Close the panel.",
         "Faute ! Le coup est repris et le tour passe. Fermez le panneau."},
        {K::Done, "", "", "You have seen every rule. Play on against the computer, or leave.",
         "Vous avez vu toutes les règles. Continuez contre l'ordinateur, ou quittez."},
    };
    return steps;
}

// The banner shows this in place of the step's line for kRefusalSeconds after a refused move.
const char* guidedRefusalText(bool french) {
    return french ? "Pas ce coup-là : suivez la consigne et les cadres dorés."
                  : "Not that move: follow the line and the gold frames.";
}

}  // namespace table

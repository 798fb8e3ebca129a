/*
 * Looks up the fault panel's sentences in two parallel tables, one worded for the player who
 * missed the move and one for the opponent. Both lookups go through pick, which checks the number
 * and chooses the language. The text shown before there is a reason stands outside the tables.
 */
#include "table/FaultReasons.h"

namespace table {

namespace {

struct ReasonTexts {
    const char* english;
    const char* french;
};

// Position carries the meaning: the first entry is fault 1, the last fault 5. The order has to
// follow the reasons faultOfMove returns, and kOpponentReasons has to keep the same order.
constexpr ReasonTexts kReasons[] = {
    {"You can move the reserve card onto the foundation.",
     "Vous pouvez déplacer la carte de réserve sur la fondation."},
    {"You can move a card from the extra slots onto the foundation.",
     "Vous pouvez déplacer une carte des emplacements supplémentaires sur la fondation."},
    {"You can move the reserve card onto an empty slot.",
     "Vous devez déplacer la carte de réserve sur un emplacement vide."},
    {"You can move the hand card onto the foundation.",
     "Vous pouvez déplacer la carte de la main sur la fondation."},
    {"You can move the waste card onto the foundation.",
     "Vous pouvez déplacer la carte de la déchet sur la fondation."},
};

constexpr ReasonTexts kOpponentReasons[] = {
    {"Your opponent could have moved the reserve card onto the foundation.",
     "Votre adversaire pouvait déplacer la carte de réserve sur la fondation."},
    {"Your opponent could have moved a card from the extra slots onto the foundation.",
     "Votre adversaire pouvait déplacer une carte des emplacements supplémentaires sur la fondation."},
    {"Your opponent had to move the reserve card onto an empty slot.",
     "Votre adversaire devait déplacer la carte de réserve sur un emplacement vide."},
    {"Your opponent could have moved the hand card onto the foundation.",
     "Votre adversaire pouvait déplacer la carte de la main sur la fondation."},
    {"Your opponent could have moved the waste card onto the foundation.",
     "Votre adversaire pouvait déplacer la carte de la défausse sur la fondation."},
};

// The parameter accepts arrays of exactly five entries, so a table that gains or loses one no
// longer compiles here. The bounds in the header have to change along with it.
const char* pick(const ReasonTexts (&texts)[5], int reason, bool french) {
    if (reason < kFirstFaultReason || reason > kLastFaultReason) return nullptr;
    // Fault 3 reads index 3 - 1 = 2, the empty slot text.
    const ReasonTexts& r = texts[reason - kFirstFaultReason];
    return french ? r.french : r.english;
}

}  // namespace

const char* faultPanelFirstText(bool french) { return french ? "Un coup a été manqué." : "A move was missed."; }

const char* faultReasonText(int reason, bool french) { return pick(kReasons, reason, french); }

const char* opponentFaultReasonText(int reason, bool french) { return pick(kOpponentReasons, reason, french); }

}  // namespace table

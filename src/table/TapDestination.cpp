/*
 * Picks a tapped card's destination by asking pilesAccepting once, then searching that list again
 * for each rank of pile, best first. The first hit is returned, or nullopt if no pile accepts the
 * card.
 */
#include "table/TapDestination.h"

#include "table/Card.h"
#include "table/FoundationAssignment.h"
#include "table/GameManager.h"
#include "table/Piles.h"

namespace table {

std::optional<Acceptance> tapDestination(const GameManager& gm, const Card& c, engine::Node* source) {
    std::vector<Acceptance> accepting = pilesAccepting(gm, c, source);
    // Within one rank the order of the accepting list decides.
    auto find = [&](auto&& wanted) -> std::optional<Acceptance> {
        for (const Acceptance& a : accepting)
            if (wanted(*a.pile)) return a;
        return std::nullopt;
    };
    // The home foundation follows the card's owner, while the opponent below follows the player on
    // turn.
    engine::Node* own = gm.slotsAces[static_cast<std::size_t>(homeFoundation(c.cardSuit, c.playerNo))];
    int opponent = gm.playerNo == 1 ? 2 : 1;
    engine::Node* oppReserve = gm.reserveOf(opponent);
    engine::Node* oppWaste = gm.wasteOf(opponent);
    if (auto a = find([&](engine::Node& p) { return &p == own; })) return a;
    if (auto a = find([](engine::Node& p) { return isFoundation(p); })) return a;
    if (auto a = find([&](engine::Node& p) { return &p == oppReserve; })) return a;
    if (auto a = find([&](engine::Node& p) { return &p == oppWaste; })) return a;
    // A filled slot wins over an earlier empty one, which keeps empty slots free.
    if (auto a = find([](engine::Node& p) { return isExtraSlot(p) && cardCount(p) > 0; })) return a;
    return find([](engine::Node& p) { return isExtraSlot(p) && cardCount(p) == 0; });
}

}  // namespace table

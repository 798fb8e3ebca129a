#pragma once
// Which ace starts which foundation: slotsAces[i] belongs to the ace of
// kFoundationSuits[i] owned by kFoundationOwners[i].
#include "table/Suit.h"

namespace table {

inline constexpr Suit kFoundationSuits[8] = {Suit::Hearts, Suit::Hearts, Suit::Clubs,   Suit::Clubs,
                                             Suit::Spades, Suit::Spades, Suit::Diamond, Suit::Diamond};
inline constexpr int kFoundationOwners[8] = {2, 1, 2, 1, 2, 1, 2, 1};

// Index in slotsAces of the foundation of this suit and owner.
inline int homeFoundation(Suit suit, int owner) {
    for (int i = 0; i < 8; ++i)
        if (kFoundationSuits[i] == suit && kFoundationOwners[i] == owner) return i;
    return 0;
}

}  // namespace table

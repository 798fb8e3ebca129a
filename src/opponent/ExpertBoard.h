#pragma once
// What the expert computer may know of the table, as plain values it can
// copy and change freely while it looks ahead: the foundations, every card of
// the extra slots, and of the hands, wastes and reserves only the number of
// cards and the top card where it lies face up. The order of a face-down hand
// is never in it, nor anything of the other player's hand but its size. The
// board is seen from the player on turn ("own") against the other ("their").
#include <array>
#include <cstdint>

namespace table {
class GameManager;
}

namespace opponent {

// A card as owner, suit and rank in one byte: (owner - 1) * 52 + suit * 13 + rank.
using CardId = uint8_t;
inline constexpr CardId kHidden = 0xFF;

inline int suitOf(CardId c) { return (c % 52) / 13; }
inline int rankOf(CardId c) { return c % 13; }
inline int ownerOf(CardId c) { return c / 52 + 1; }
inline bool isRedCard(CardId c) { return suitOf(c) < 2; }
inline int faceOf(CardId c) { return c % 52; }  // suit * 13 + rank, the same for both decks' copies
inline CardId cardId(int owner, int suit, int rank) { return static_cast<CardId>((owner - 1) * 52 + suit * 13 + rank); }

enum class PileKind : uint8_t { Foundation, Slot, OwnReserve, OwnWaste, OwnHand, TheirReserve, TheirWaste };

struct PileRef {
    PileKind kind = PileKind::OwnHand;
    uint8_t index = 0;  // foundations and extra slots: 0 to 7
    bool operator==(const PileRef&) const = default;
};

// A pile of which only the size and the top card can be seen; the top is
// kHidden when it lies face down or is covered.
struct TopPile {
    CardId top = kHidden;
    uint8_t count = 0;
    bool empty() const { return count == 0; }
    bool operator==(const TopPile&) const = default;
};

struct ExpertBoard {
    static constexpr int kSlotDepth = 14;

    // Cards on each foundation; foundation i holds its suit from the ace
    // up, so its top is the card of rank count - 1.
    std::array<uint8_t, 8> foundation{};
    std::array<std::array<CardId, kSlotDepth>, 8> slot{};
    std::array<uint8_t, 8> slotCount{};
    TopPile ownReserve, ownWaste, ownHand, theirReserve, theirWaste, theirHand;
    int8_t me = 2;  // the seat on turn
    // With an empty reserve, the top of the own waste must go up before any
    // other card moves. The table leaves the computer's own waste out of that
    // obligation; the expert keeps to it as a person must.
    bool wasteTopMustGoUp = true;

    bool operator==(const ExpertBoard&) const = default;

    CardId slotTop(int i) const { return slotCount[i] ? slot[i][slotCount[i] - 1] : kHidden; }
    bool handTopKnown() const { return !ownHand.empty() && ownHand.top != kHidden; }

    // A known card fits foundation i next.
    bool fitsFoundation(CardId c, int i) const;
    // The foundation a known card goes to, or -1: an ace to its own, any other
    // card to the first foundation of its suit whose top is one rank lower.
    int foundationFor(CardId c) const;
    // The card would have to go up: an ace, or a card some foundation takes.
    bool goesUp(CardId c) const { return c != kHidden && (rankOf(c) == 0 || foundationFor(c) >= 0); }
    int emptySlots() const;

    // The empty own hand takes the own waste turned over, face down, as the
    // table does every frame for the player on turn.
    void refillHandWhenEmpty();

    // What the player `seat` may know of `gm`'s table now. With
    // `handTopTurned` the top card of the own hand is known: the player has
    // committed to take it.
    static ExpertBoard seenBy(const table::GameManager& gm, int seat, bool handTopTurned);
};

// The foundation of an ace of this suit and owner, 0 to 7.
int homeFoundationIndex(int suit, int owner);
int foundationSuit(int i);

}  // namespace opponent

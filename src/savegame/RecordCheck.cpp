/*
 * Reads a stored game key by key and describes the first thing that keeps it from being a whole
 * table. The pile counts come first, because they bound the walk over the cards; the walk marks
 * each card in seen_, and only after it does a gap there mean a missing card. Turn, clock and mode
 * come last. Each step returns an empty optional to let the next one run, or a text that ends the
 * check.
 */
#include "savegame/RecordCheck.h"

#include <array>
#include <cmath>
#include <functional>

#include "engine/store/KeyValueStore.h"
#include "savegame/RecordKeys.h"
#include "savegame/RecordReader.h"
#include "table/Counters.h"

namespace savegame {

namespace {

using keys::Field;
using keys::Middle;


constexpr const char* kValueNames[13] = {"ace", "2", "3", "4", "5", "6", "7", "8", "9", "10", "jack", "queen", "king"};
constexpr const char* kSuitNames[4] = {"diamonds", "hearts", "clubs", "spades"};

// Indexes both name tables directly, so value must be 0 to 12 and suit 0 to 3. cardName(10, 3, 2)
// gives "jack of spades of player 2".
std::string cardName(int value, int suit, int owner) {
    return std::string(kValueNames[value]) + " of " + kSuitNames[suit] + " of player " + std::to_string(owner);
}

using Problem = std::optional<std::string>;

Problem at(const std::string& key, const std::string& what) { return key + ": " + what; }

class Check {
public:
    Check(const engine::KeyValueStore& store, int slot) : store_(store), slot_(slot) {}

    // Meant for one run per object: seen_ keeps its marks, so a second run would report the first
    // card as a duplicate.
    Problem run() {
        if (auto p = counts()) return p;
        // Position 0 is the count label, so a count of 5 means cards at 1 to 4, and counts of 0
        // and 1 both mean an empty pile.
        for (int pile = 0; pile < keys::kPlayerPileCount; ++pile)
            for (int pos = 1; pos < playerCounts_[static_cast<std::size_t>(pile)]; ++pos)
                if (auto p = card([&](Field f) { return keys::playerCardKey(pile, f, pos, slot_); })) return p;
        for (Middle kind : {Middle::Aces, Middle::Extra})
            for (int pile = 0; pile < keys::kMiddlePileCount; ++pile)
                for (int pos = 0; pos < middleCounts(kind)[static_cast<std::size_t>(pile)]; ++pos) {
                    auto keyOf = [&](Field f) { return keys::middleCardKey(kind, f, pile, pos, slot_); };
                    if (auto p = card(keyOf)) return p;
                    if (kind == Middle::Aces)
                        if (auto p = foundationRun(keyOf, pos)) return p;
                }
        if (auto p = missingCard()) return p;
        return turnState();
    }

private:
    using KeyOf = std::function<std::string(Field)>;

    std::array<int, keys::kMiddlePileCount>& middleCounts(Middle kind) {
        return kind == Middle::Aces ? acesCounts_ : extraCounts_;
    }

    // Counts first, each within what one pile can hold, so the card walk
    // stays bounded. Counts that add up to more than 104 cards show as a
    // card with missing fields or a second copy of a card; fewer, as a card
    // that no key holds.
    Problem counts() {
        auto take = [&](const std::string& key, int labels, int& out) -> Problem {
            int n = store_.getInt(key, 0);
            // `labels` is 1 for a player pile, whose count includes the label: up to 105 there, up
            // to 104 in a middle pile.
            if (n < 0 || n > kCardsOnTable + labels) return at(key, std::to_string(n) + " is not a pile count");
            out = n;
            return std::nullopt;
        };
        for (int pile = 0; pile < keys::kPlayerPileCount; ++pile)
            if (auto p = take(keys::playerCountKey(pile, slot_), 1, playerCounts_[static_cast<std::size_t>(pile)])) return p;
        for (Middle kind : {Middle::Aces, Middle::Extra})
            for (int pile = 0; pile < keys::kMiddlePileCount; ++pile)
                if (auto p = take(keys::middleCountKey(kind, pile, slot_), 0, middleCounts(kind)[static_cast<std::size_t>(pile)]))
                    return p;
        return std::nullopt;
    }

    Problem card(const KeyOf& keyOf) {
        const std::string valueKey = keyOf(Field::cardValue), suitKey = keyOf(Field::cardSuit);
        const std::string rankKey = keyOf(Field::cardRank), ownerKey = keyOf(Field::playerNo);
        // A missing key reads as 0, which is a valid value, suit and rank but not a valid owner,
        // so a card with no keys at all is stopped by the owner check.
        int value = store_.getInt(valueKey, 0), suit = store_.getInt(suitKey, 0);
        int rank = store_.getInt(rankKey, 0), owner = store_.getInt(ownerKey, 0);
        if (value < 0 || value > 12) return at(valueKey, std::to_string(value) + " is not a card value");
        if (suit < 0 || suit > 3) return at(suitKey, std::to_string(suit) + " is not a suit");
        if (rank != value) return at(rankKey, "rank " + std::to_string(rank) + " of a card of value " + std::to_string(value));
        if (owner != 1 && owner != 2) return at(ownerKey, std::to_string(owner) + " is not a player");
        // The range checks have to come first, since these numbers are array indexes. Player 2's
        // king of hearts is seen_[1][1][12].
        bool& seen = seen_[static_cast<std::size_t>(owner - 1)][static_cast<std::size_t>(suit)][static_cast<std::size_t>(value)];
        if (seen) return at(valueKey, "a second " + cardName(value, suit, owner));
        seen = true;
        lastValue_ = value;
        lastSuit_ = suit;
        return std::nullopt;
    }

    // Called after card() accepted the card at `pos` of a foundation.
    Problem foundationRun(const KeyOf& keyOf, int pos) {
        // The bottom card sets the suit for the rest of its pile, and the next pile's position 0
        // sets it anew.
        if (pos == 0) runSuit_ = lastSuit_;
        if (lastSuit_ != runSuit_) return at(keyOf(Field::cardSuit), "a foundation holds two suits");
        // Values count from 0 for the ace, so value and position must be equal: a 4 has value 3
        // and fits only at position 3. No value reaches 13, so a foundation of more than 13 cards
        // cannot pass.
        if (lastValue_ != pos)
            return at(keyOf(Field::cardValue), "a " + std::string(kValueNames[lastValue_]) + " at position " +
                                                    std::to_string(pos) + " of a foundation");
        return std::nullopt;
    }

    // Needs the whole card walk behind it. Duplicates were refused on the way, so an unmarked
    // entry means that too few cards were stored. The message has no key to name, only the card.
    Problem missingCard() {
        for (int owner = 1; owner <= 2; ++owner)
            for (int suit = 0; suit < 4; ++suit)
                for (int value = 0; value < 13; ++value)
                    if (!seen_[static_cast<std::size_t>(owner - 1)][static_cast<std::size_t>(suit)][static_cast<std::size_t>(value)])
                        return "no key holds the " + cardName(value, suit, owner) + ", the record has fewer than 104 cards";
        return std::nullopt;
    }

    Problem turnState() {
        const std::string playerKey = keys::slotKey(keys::kPlayerNo, slot_);
        int player = store_.getInt(playerKey, 0);
        if (player != 1 && player != 2) return at(playerKey, std::to_string(player) + " is not a player on turn");
        const std::string turnKey = keys::slotKey(keys::kTurnNo, slot_);
        int turn = store_.getInt(turnKey, 0);
        if (turn < 1 || turn > table::kMostMoves) return at(turnKey, std::to_string(turn) + " is not a turn number");
        const std::string timeKey = keys::slotKey(keys::kTimeSpentIngame, slot_);
        float seconds = store_.getFloat(timeKey, 0.0f);
        // isfinite is needed for NaN, which compares false with both bounds and would slip through
        // them. A missing clock reads as 0 and is accepted.
        if (!std::isfinite(seconds) || seconds < 0 || seconds > float(table::kMostSeconds))
            return at(timeKey, std::to_string(seconds) + " is not a game clock");
        const std::string soloKey = keys::slotKey(keys::kIsSolo, slot_);
        bool solo = storedFlag(store_, soloKey);
        // The flag must be set in the solo slot and clear in any other. A missing flag reads as
        // clear, so it passes in slot 0 and fails in slot 1.
        if (solo != (slot_ == keys::kSoloSlot))
            return at(soloKey, std::string(solo ? "a solo game" : "a duel") + " in the " + (slot_ == keys::kSoloSlot ? "solo" : "duel") + " slot");
        return std::nullopt;
    }

    const engine::KeyValueStore& store_;
    int slot_;
    std::array<int, keys::kPlayerPileCount> playerCounts_{};
    std::array<int, keys::kMiddlePileCount> acesCounts_{}, extraCounts_{};
    std::array<std::array<std::array<bool, 13>, 4>, 2> seen_{};
    int lastValue_ = 0, lastSuit_ = 0, runSuit_ = 0;
};

}  // namespace

std::optional<std::string> findDamage(const engine::KeyValueStore& store, int slot) { return Check(store, slot).run(); }

}  // namespace savegame

#include "opponent/ExpertPlanner.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace opponent {

namespace {

constexpr double kWon = 1e6;
// Of two sequences that end alike, the shorter one.
constexpr double kMoveCost = 0.01;

bool ownPilesEmpty(const ExpertBoard& b) { return b.ownReserve.empty() && b.ownWaste.empty() && b.ownHand.empty(); }

// Expected cards placed in a row when each finds a place with chance p.
double cardsInARow(double p) {
    p = std::min(p, 0.85);
    return p / (1 - p);
}

void acceptLoadsOnto(const TopPile& p, std::array<bool, 52>& accepted) {
    if (p.empty() || p.top == kHidden) return;
    int s = suitOf(p.top), r = rankOf(p.top);
    if (r > 0) accepted[static_cast<std::size_t>(s * 13 + r - 1)] = true;
    if (r < 12) accepted[static_cast<std::size_t>(s * 13 + r + 1)] = true;
}

}  // namespace

uint64_t ExpertPlanner::hashOf(const ExpertBoard& b) {
    static_assert(std::is_trivially_copyable_v<ExpertBoard>);
    unsigned char bytes[sizeof(ExpertBoard)];
    std::memcpy(bytes, &b, sizeof bytes);
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
    return h;
}

void ExpertPlanner::countUnseen(const ExpertBoard& b) {
    unseen_.fill(2);
    auto seen = [&](CardId c) {
        if (c != kHidden && unseen_[faceOf(c)] > 0) --unseen_[faceOf(c)];
    };
    for (int i = 0; i < 8; ++i) {
        for (int r = 0; r < b.foundation[i]; ++r) seen(cardId(1, foundationSuit(i), r));
        for (int k = 0; k < b.slotCount[i]; ++k) seen(b.slot[i][k]);
    }
    for (const TopPile* p : {&b.ownReserve, &b.ownWaste, &b.ownHand, &b.theirReserve, &b.theirWaste}) seen(p->top);
    unseenTotal_ = 0;
    for (uint8_t n : unseen_) unseenTotal_ += n;
}

// The chance that an unseen card (the next from the hand) has a place: a
// foundation, an extra slot, or the other player's reserve or waste. (An
// empty slot takes a hand card only once the reserve is empty; the caller
// counts those.)
double ExpertPlanner::placeChance(const ExpertBoard& b) const {
    if (unseenTotal_ == 0) return 0;
    std::array<bool, 52> accepted{};
    for (int s = 0; s < 4; ++s) accepted[static_cast<std::size_t>(s * 13)] = true;
    for (int i = 0; i < 8; ++i)
        if (b.foundation[i] > 0 && b.foundation[i] < 13)
            accepted[static_cast<std::size_t>(foundationSuit(i) * 13 + b.foundation[i])] = true;
    for (int i = 0; i < 8; ++i) {
        CardId t = b.slotTop(i);
        if (t == kHidden || rankOf(t) == 0) continue;
        int lower = rankOf(t) - 1;
        for (int s = 0; s < 4; ++s)
            if ((s < 2) != isRedCard(t)) accepted[static_cast<std::size_t>(s * 13 + lower)] = true;
    }
    acceptLoadsOnto(b.theirReserve, accepted);
    acceptLoadsOnto(b.theirWaste, accepted);
    int n = 0;
    for (std::size_t f = 0; f < 52; ++f)
        if (accepted[f]) n += unseen_[f];
    return double(n) / unseenTotal_;
}

bool ExpertPlanner::theirReserveHasPlace(const ExpertBoard& b) const {
    CardId t = b.theirReserve.top;
    if (b.theirReserve.empty() || t == kHidden) return false;
    if (b.goesUp(t) || b.emptySlots() > 0) return true;
    for (int i = 0; i < 8; ++i) {
        CardId s = b.slotTop(i);
        if (s != kHidden && rankOf(s) == rankOf(t) + 1 && isRedCard(s) != isRedCard(t)) return true;
    }
    for (const TopPile* p : {&b.ownReserve, &b.ownWaste})
        if (!p->empty() && p->top != kHidden && suitOf(p->top) == suitOf(t) && std::abs(rankOf(p->top) - rankOf(t)) == 1)
            return true;
    return false;
}

double ExpertPlanner::value(const ExpertBoard& b, bool turnGoesOn) const {
    if (ownPilesEmpty(b)) return kWon;
    double v = w_.theirReserveCard * b.theirReserve.count + w_.theirHandCard * (b.theirHand.count + b.theirWaste.count) -
               w_.ownReserveCard * b.ownReserve.count - w_.ownHandCard * (b.ownHand.count + b.ownWaste.count);
    if (turnGoesOn) {
        double row = cardsInARow(placeChance(b));
        if (b.ownReserve.empty()) row += b.emptySlots();
        v += w_.ownDraw * row;
    }
    if (theirReserveHasPlace(b)) v -= w_.theirReserveFree;
    return v;
}

// Where the turn stands if no more known cards move: the hand's top, taken
// or not, decides whether it goes on.
double ExpertPlanner::stopValue(const ExpertBoard& b) const {
    if (ownPilesEmpty(b)) return kWon;
    if (b.handTopKnown())
        return value(afterMove(b, {{PileKind::OwnHand, 0}, {PileKind::OwnWaste, 0}, b.ownHand.top}), false);
    return value(b, !b.ownHand.empty());
}

double ExpertPlanner::search(const ExpertBoard& b, int depth) {
    ++nodes_;
    double best = stopValue(b) - kMoveCost * depth;
    if (best >= kWon) return kWon - depth;  // a sooner win is better
    if (depth >= maxDepth_ || nodes_ >= limit_) return best;
    if (!visited_.insert(hashOf(b)).second) return best;
    std::vector<ExpertMove>& moves = moves_[static_cast<std::size_t>(depth)];
    legalMoves(b, moves);
    for (std::size_t i = 0; i < moves.size(); ++i) best = std::max(best, search(afterMove(b, moves[i]), depth + 1));
    return best;
}

ExpertChoice ExpertPlanner::decide(const ExpertBoard& b) {
    nodes_ = 0;
    moves_.resize(static_cast<std::size_t>(maxDepth_) + 1);
    countUnseen(b);
    turnBoards_.insert(hashOf(b));
    std::vector<ExpertMove> root;
    legalMoves(b, root);

    ExpertChoice choice;
    choice.kind = b.handTopKnown() || b.ownHand.empty() ? ExpertChoice::Kind::EndTurn : ExpertChoice::Kind::TurnHandCard;
    double best = stopValue(b);
    for (std::size_t i = 0; i < root.size(); ++i) {
        ExpertBoard next = afterMove(b, root[i]);
        // A board already seen this turn is never sought again: the turn
        // must end.
        if (turnBoards_.count(hashOf(next))) continue;
        visited_ = turnBoards_;
        limit_ = nodes_ + std::max(1, (budget_ - nodes_) / static_cast<int>(root.size() - i));
        double v = search(next, 1);
        if (v > best + 1e-9) {
            best = v;
            choice = {ExpertChoice::Kind::Move, root[i]};
        }
    }
    return choice;
}

}  // namespace opponent

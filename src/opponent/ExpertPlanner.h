#pragma once
// How the expert computer chooses its next card. It looks ahead over its own
// moves of this turn (known cards only: the reserve's, the waste's and the
// extra slots' tops, and the hand's top once it has taken it), depth first
// within a node budget, and scores where each sequence leaves the table:
// the cards still in its own piles against those in the other player's, the
// chance that its next hand card finds a place (the turn goes on), and what
// it leaves the other player: places for their hand and reserve cards and
// empty extra slots. It never makes a move the fault check would call.
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "opponent/ExpertBoard.h"
#include "opponent/ExpertRules.h"

namespace opponent {

// Tuned by self-play tournaments against the normal level.
struct ExpertWeights {
    double ownReserveCard = 5.0;
    double ownHandCard = 1.0;  // hand and waste
    double theirReserveCard = 2.0;
    double theirHandCard = 1.0;
    double ownDraw = 2.0;           // times the expected cards placed from the hand after this
    double theirReserveFree = 3.0;  // the other player's reserve top has a place to go
};

struct ExpertChoice {
    enum class Kind { Move, TurnHandCard, EndTurn };
    Kind kind = Kind::EndTurn;
    ExpertMove move;
};

class ExpertPlanner {
public:
    explicit ExpertPlanner(ExpertWeights w = {}, int nodeBudget = 2500, int maxDepth = 8)
        : w_(w), budget_(nodeBudget), maxDepth_(maxDepth) {}

    // Forgets the boards of the last turn; call at the start of each turn.
    void startTurn() { turnBoards_.clear(); }
    // The next step of the turn on `b`: a move, taking the hand's top card
    // (then ask again with it known), or ending the turn (the hand's top,
    // known or not, goes to the own waste).
    ExpertChoice decide(const ExpertBoard& b);

    int nodesSearched() const { return nodes_; }

private:
    double search(const ExpertBoard& b, int depth);
    double stopValue(const ExpertBoard& b) const;
    double value(const ExpertBoard& b, bool turnGoesOn) const;
    void countUnseen(const ExpertBoard& b);
    double placeChance(const ExpertBoard& b) const;
    bool theirReserveHasPlace(const ExpertBoard& b) const;
    static uint64_t hashOf(const ExpertBoard& b);

    ExpertWeights w_;
    int budget_;
    int maxDepth_;
    int nodes_ = 0;
    int limit_ = 0;
    std::array<uint8_t, 52> unseen_{};
    int unseenTotal_ = 0;
    std::unordered_set<uint64_t> visited_;
    std::unordered_set<uint64_t> turnBoards_;
    std::vector<std::vector<ExpertMove>> moves_;
};

}  // namespace opponent

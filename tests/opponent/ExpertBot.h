#pragma once
// The expert level playing player 1's side: the same planner on what player
// 1 may see of the table, its choices made through the person's input path.
#include <optional>
#include <vector>

#include "PersonBot.h"
#include "opponent/ExpertMoveOnTable.h"
#include "opponent/ExpertPlanner.h"
#include "table/GameManager.h"

namespace opponent_soak {

class ExpertBot {
public:
    using Move = PersonBot::Move;

    ExpertBot() = default;
    explicit ExpertBot(const opponent::ExpertPlanner& p) : planner_(p) {}

    void startTurn() {
        planner_.startTurn();
        handTopTaken_ = false;
    }

    std::optional<Move> choose(const table::GameManager& gm, const Refused& refused) {
        for (int i = 0; i < 4; ++i) {
            if (table::isEmpty(*gm.hand1)) handTopTaken_ = false;
            opponent::ExpertBoard seen = opponent::ExpertBoard::seenBy(gm, 1, handTopTaken_);
            if (boardsSeen) boardsSeen->push_back(seen);
            opponent::ExpertChoice c = planner_.decide(seen);
            if (c.kind == opponent::ExpertChoice::Kind::TurnHandCard) {
                handTopTaken_ = true;
                continue;
            }
            if (c.kind == opponent::ExpertChoice::Kind::EndTurn) return std::nullopt;
            opponent::TableMove m = opponent::onTable(gm, 1, c.move);
            if (!m || refused.count({m.card, m.to})) return std::nullopt;
            if (c.move.from.kind == opponent::PileKind::OwnHand) handTopTaken_ = false;
            ++decisions;
            return Move{m.card, m.to};
        }
        return std::nullopt;
    }

    int decisions = 0;
    std::vector<opponent::ExpertBoard>* boardsSeen = nullptr;  // when set, every board decided on

private:
    opponent::ExpertPlanner planner_;
    bool handTopTaken_ = false;
};

}  // namespace opponent_soak

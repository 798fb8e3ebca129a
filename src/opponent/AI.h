#pragma once
// The computer opponent: plays every turn of player 2 in a solo game. A turn
// is the routine `play`, which runs a fixed list of move searches again and
// again until a whole pass over the list moves nothing, then hands the turn
// back. Each search is a routine of its own over the table's piles, so it can
// be run alone on any board; every card it moves flies and is followed by a
// pause, so the person can follow it.
#include <array>
#include <functional>

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Routine.h"
#include "opponent/ExpertPlanner.h"

namespace table {
class Card;
}

namespace opponent {

class AI : public engine::Component {
public:
    static AI* instance;

    bool moved = false;  // a card moved in the current pass
    engine::Node* waste1 = nullptr;
    engine::Node* waste2 = nullptr;
    engine::Node* reserve1 = nullptr;
    engine::Node* reserve2 = nullptr;
    engine::Node* hand1 = nullptr;
    engine::Node* hand2 = nullptr;
    std::array<engine::Node*, 8> slotsAces{};
    std::array<engine::Node*, 8> slotsExtra{};

    // Set-up, first step: registers as instance and takes the six player
    // piles from the table controller, which must exist already.
    void awake() override;
    // Set-up, second step: copies the foundations and extra slots once the
    // table has filled its arrays.
    void start() override;
    void update() override;
    void onDestroy() override;
    void copyBoardArrays();

    // Starts one turn of the computer; the routine runs at once up to its
    // first wait.
    void _play();
    bool playing() const;

    // The searches. A search started with its flag true moves nothing.
    engine::Routine checkReserveOrHandToAces(bool movedACard, engine::Node* placement2);
    engine::Routine checkBoardToPutOnMiddle(bool movedACard);
    engine::Routine checkReserveOrHandToSlots(bool movedACard, engine::Node* placement2);
    engine::Routine fillTheEmptyExtras(bool moveACard, engine::Node* placement2);
    engine::Routine checkReserveOrHandToPutOnPlayer(bool movedACard, engine::Node* placement2,
                                                    engine::Node* placement1);
    engine::Routine checkBoardToPutOnPlayer(bool movedACard, engine::Node* placement2);
    engine::Routine checkBoardToPutOnBoard(bool movedACard);

    // One pass over the search list, without the panel waits and the win
    // check around it.
    engine::Routine runSearchList();

    // Called for every card the computer moves, once it has left `from` and
    // before it lands on `to` (the moment a person's drop is checked).
    std::function<void(table::Card& card, engine::Node& from, engine::Node& to)> onMoveStarting;
    // The expert level's planner from now on (self-play tuning tries others).
    void useExpertPlanner(const ExpertPlanner& p) { planner_ = p; }

private:
    engine::Routine play();
    // A turn of the expert level: one card at a time, each chosen by the
    // planner on what the computer may see of the table.
    engine::Routine playExpert();
    bool waitingOnTable() const;
    // Every card the searches move goes this way: face up, under the canvas,
    // flying to `destination`, then the pause.
    engine::Routine moveStep(table::Card* x, engine::Node* destination);
    // Waits `s` seconds of time in which the game is not paused.
    engine::Routine waitUnpaused(double s);
    void refillHand();
    void passTurn();
    void blockComputerSideTops();
    bool reserveEmptyWasteNot() const;
    bool ready() const;

    ExpertPlanner planner_;
    bool arraysCopied_ = false;
    engine::RoutineId run_ = 0;
};

}  // namespace opponent

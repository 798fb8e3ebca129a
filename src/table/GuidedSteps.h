#pragma once
// The lesson of the guided first game: one short line per step, the piles
// the step is about, and what ends it.
#include <string>
#include <vector>

namespace table {

struct GuidedStep {
    enum class Kind {
        Move,        // the top card of `from` goes to `to`, and only that
        TurnHand,    // the person turns the top card of their hand
        Watch,       // the computer plays its turn
        Fault,       // a move to `to` that the fault check takes back
        ClosePanel,  // the fault panel is read and closed
        Done,        // the lesson is over: the game goes on freely
    };
    Kind kind;
    const char* from;  // pile names, "" when the step names none
    const char* to;
    const char* english;
    const char* french;

    std::string line(bool french) const { return french ? this->french : english; }
};

const std::vector<GuidedStep>& guidedSteps();

// The word shown when a move is not the step's.
const char* guidedRefusalText(bool french);

}  // namespace table

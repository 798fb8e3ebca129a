#pragma once
// The words and marks that let a player read the table at a glance: whose
// turn it is (shown with the turn indicator, in the same frame), whose
// foundation column is whose, which pile is the hand, the waste and the
// reserve, and the playing time with the move count. In a duel the top
// player's texts and controls are turned to face the person across the
// device. Every object it looks after is optional, so a layout without one
// simply lacks that label.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Node.h"

namespace engine {
class Text;
}

namespace table {

class GameManager;

class TableLegend : public engine::Component {
public:
    void update() override;
    // Shows the label of the player on turn; the table calls it wherever the
    // turn indicator moves.
    void showTurn(int playerNo);

    // The labels' words for a mode and language.
    struct Words {
        std::string turn1, turn2, column1, column2, hand, waste, reserve, moves;
    };
    static Words wordsFor(bool solo, bool french);
    // The words of a match against another device: you, and the opponent by its name.
    static Words matchWords(const std::string& opponent, bool french);
    static std::string clockText(int seconds, int moves, bool french);

    // Names of the objects that belong to player 2's side of the table.
    static const std::vector<std::string>& topPlayerObjects();

private:
    void setUp(GameManager& gm);
    engine::Text* text(const std::string& name) const;

    bool setUp_ = false;
    bool french_ = false;
    engine::Node* turn1_ = nullptr;
    engine::Node* turn2_ = nullptr;
    engine::Text* clock_ = nullptr;
    std::string lastClock_;
};

}  // namespace table

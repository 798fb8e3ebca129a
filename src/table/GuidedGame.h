#pragma once
// The guided first game: the card table on a fixed deal against the
// computer, with a banner that gives one step of the lesson at a time and
// gold frames on the piles the step is about. Only the step's move is
// taken; any other is refused with a word. The game plays on a copy of the
// store, so leaving it at any step leaves the saved games and the
// statistics as they were.
#include <cstddef>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Node.h"

namespace engine {
class Engine;
class Text;
}

namespace table {

class Card;
class GameManager;
struct GuidedStep;

class GuidedGame : public engine::Component {
public:
    static constexpr double kRefusalSeconds = 2.5;

    // Finds the banner and the frame layer; hooks the table's deal and move
    // gates. A missing object is a layout error naming `layoutFile`.
    void bind(engine::Node& canvas, GameManager& gm, const std::string& layoutFile);

    void update() override;
    void onDestroy() override;

    std::size_t stepIndex() const { return index_; }
    const GuidedStep& step() const;

    // The move gates of the table, by the current step.
    bool mayPickUp(const Card& c);
    bool mayPlace(const Card& c, const engine::Node& source, const engine::Node& destination);
    bool mayPass();

private:
    void begin(std::size_t index);
    void catchUp();
    bool stepDone();
    void refuse();
    void showStep();
    void showFrames();
    void keepBannerClearOfThePanel();
    engine::Node* pile(const char* name) const;

    GameManager* gm_ = nullptr;
    engine::Node* frames_[2] = {nullptr, nullptr};
    engine::Text* line_ = nullptr;
    engine::Node* banner_ = nullptr;
    float bannerY_ = 0;  // the banner's place in the layout, above the middle
    engine::Text* count_ = nullptr;
    std::size_t index_ = 0;
    engine::Node::Handle stepCard_;  // the card a move step is about, taken at its start
    bool sawComputer_ = false;
    bool started_ = false;
    double refusedUntil_ = -1;
};

// The store the guided game plays on: a copy of the persistent one, set for
// a new solo deal, dropped when the scene is left.
void playOnACopyOfTheStore(engine::Engine& eng);

}  // namespace table

#pragma once
// A short celebration when a person wins: the top cards of the foundations
// leap off one after another and bounce away across the table, each with a
// fading trail. Any press ends it at once (and still reaches the panel's
// buttons); it never takes input itself. It lies on the win panel, under
// its box, and starts the first frame the panel is shown.
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Node.h"

namespace table {

class WinCelebration : public engine::Component {
public:
    static constexpr double kLaunchEvery = 0.14;  // seconds between two cards
    static constexpr int kMaxCards = 16;
    static constexpr double kLongest = 3.5;       // seconds, whatever is still in the air
    static constexpr int kTrail = 5;

    void start() override;
    void update() override;
    void layoutChanged() override;

    bool running() const { return running_; }
    int cardsInTheAir() const;

private:
    struct Flyer {
        std::vector<engine::Node*> nodes;  // the card, then its trail
        std::vector<engine::Vec2> history;
        engine::Vec2 position, velocity;
        double launch;
        bool done = false;
    };
    void prepare();
    void step(Flyer& f, float dt, double now);
    void finish();

    std::vector<Flyer> flyers_;
    bool running_ = false;
    double started_ = 0, last_ = 0;
    engine::Rect table_;
};

}  // namespace table

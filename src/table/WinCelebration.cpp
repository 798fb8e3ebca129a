/*
 * Makes copies of the foundation cards bounce off the table after a person's win. start prepares
 * the flyers, each a card image with a fading trail; update then moves them by the elapsed time
 * until all have left, the time limit is reached or a new touch begins. finish removes the copies;
 * the real cards are not moved.
 */
#include "table/WinCelebration.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Ui.h"
#include "table/Card.h"
#include "table/GameManager.h"
#include "table/Piles.h"

namespace table {

namespace {

constexpr float kGravity = -1500;   // canvas units per second squared
constexpr float kBounce = 0.72f;    // speed kept at each bounce on the bottom edge

// Against the computer or another device, this device's person is player 1;
// in a local duel either winner is a person at this device.
bool personWon(const GameManager& gm) {
    return gm.winner == 1 || (gm.winner == 2 && !gm.isSolo && !gm.remote);
}

}  // namespace

// The winner must be set before this runs, as it is tested only here. With empty foundations there
// are no flyers and nothing runs.
void WinCelebration::start() {
    GameManager* gm = GameManager::instance;
    if (!gm || !personWon(*gm)) return;
    prepare();
    running_ = !flyers_.empty();
}

// Round after round, each foundation gives its next card from the top.
void WinCelebration::prepare() {
    GameManager& gm = *GameManager::instance;
    auto& eng = engine::Engine::get();
    table_ = node()->worldRect();
    started_ = last_ = eng.time();
    std::vector<std::vector<Card*>> piles;
    for (engine::Node* f : gm.slotsAces) piles.push_back(f ? cardsOf(*f) : std::vector<Card*>{});
    // Thirteen rounds are enough for a foundation running from A to K. Both loops test kMaxCards,
    // so the limit can also stop a round halfway.
    for (int round = 0; static_cast<int>(flyers_.size()) < kMaxCards && round < 13; ++round)
        for (std::size_t i = 0; i < piles.size() && static_cast<int>(flyers_.size()) < kMaxCards; ++i) {
            auto& cards = piles[i];
            // A shorter pile sits out the later rounds while the others go on.
            if (static_cast<int>(cards.size()) <= round) continue;
            Card* c = cards[cards.size() - 1 - static_cast<std::size_t>(round)];
            int k = static_cast<int>(flyers_.size());
            engine::Rect r = c->node()->worldRect();
            // Cards fly away from the table's middle, towards the nearer side edge.
            float side = r.center.x < table_.center.x ? -1.0f : 1.0f;
            Flyer f;
            f.position = r.center;
            // The remainders vary the throws without chance: sideways 170, 215 or 260, upwards
            // 260, 330, 400 or 470. Card k = 5 gets 260 and 330; the pairs repeat after 12 cards.
            f.velocity = {side * (170.0f + 45.0f * float(k % 3)), 260.0f + 70.0f * float(k % 4)};
            f.launch = started_ + kLaunchEvery * k;
            // The faintest trail first, the card itself last: drawn on top.
            f.nodes.resize(kTrail + 1);
            for (int t = kTrail; t >= 0; --t) {
                engine::Node* n = node()->addChild(engine::Node::create());
                auto* img = n->add<engine::Image>();
                img->picture = c->cardFront;
                img->raycastTarget = false;
                img->lift = t == 0 ? 0.6f : 0;
                img->color.a = t == 0 ? 1.0f : 0.5f * (1 - float(t) / float(kTrail + 1));
                n->setSize(r.size);
                // Hidden until step reaches the launch time; cardsInTheAir relies on this too.
                n->setActive(false);
                f.nodes[static_cast<std::size_t>(t)] = n;
            }
            flyers_.push_back(std::move(f));
        }
}

// Moves one flyer by dt. Before its launch time, or once it is done, it is left alone.
void WinCelebration::step(Flyer& f, float dt, double now) {
    if (f.done || now < f.launch) return;
    f.velocity.y += kGravity * dt;
    f.position = f.position + f.velocity * dt;
    float halfH = f.nodes.front()->size().y / 2, halfW = f.nodes.front()->size().x / 2;
    float floor = table_.bottom() + halfH;
    if (f.position.y < floor) {
        // The card is put back on the floor before its speed is reversed; left below, it could be
        // reversed again in the next frame. A fall at 500 rises again at 360.
        f.position.y = floor;
        f.velocity.y = -f.velocity.y * kBounce;
    }
    // The newest position goes in front, so node i shows where the card was i steps ago. The trail
    // grows by one copy a step until all kTrail + 1 nodes are in use.
    f.history.insert(f.history.begin(), f.position);
    if (static_cast<int>(f.history.size()) > kTrail + 1) f.history.pop_back();
    for (std::size_t i = 0; i < f.nodes.size(); ++i) {
        bool shown = i < f.history.size();
        f.nodes[i]->setActive(shown);
        if (shown) f.nodes[i]->setWorldPosition(f.history[i]);
    }
    // Half the width is counted in, so a card ends only when fully past a side edge.
    if (f.position.x + halfW < table_.left() || f.position.x - halfW > table_.right()) {
        f.done = true;
        for (engine::Node* n : f.nodes) n->setActive(false);
    }
}

// The cards bounce on the floor of the table as it now is.
void WinCelebration::layoutChanged() { table_ = node()->worldRect(); }

void WinCelebration::update() {
    if (!running_) return;
    auto& eng = engine::Engine::get();
    double now = eng.time();
    auto& input = eng.input();
    for (int i = 0; i < input.touchCount(); ++i)
        if (input.touch(i).phase == engine::TouchPhase::Began) return finish();
    // A step is capped at 0.05 s so that a stalled frame does not make the cards jump. After a 2 s
    // stall they move on by 0.05 s and the rest is dropped, though kLongest still counts the full
    // time.
    float dt = static_cast<float>(std::min(0.05, now - last_));
    last_ = now;
    for (Flyer& f : flyers_) step(f, dt, now);
    bool allDone = std::all_of(flyers_.begin(), flyers_.end(), [](const Flyer& f) { return f.done; });
    if (allDone || now - started_ >= kLongest) finish();
}

// The nodes are destroyed before the list is cleared, since the flyers hold the pointers to them.
void WinCelebration::finish() {
    running_ = false;
    for (Flyer& f : flyers_)
        for (engine::Node* n : f.nodes) n->destroy();
    flyers_.clear();
}

// The front node is the card itself, active only from launch on, so waiting cards are not counted.
int WinCelebration::cardsInTheAir() const {
    return static_cast<int>(std::count_if(flyers_.begin(), flyers_.end(), [](const Flyer& f) {
        return !f.done && f.nodes.front()->activeSelf();
    }));
}

}  // namespace table

#pragma once
// What the table shows of a hint: the card to play lifts under a gold frame,
// the pile it goes to glows (for a pass, the pass button), and a line near
// the player's own row says why, in the device's language. All of it goes
// with the hint at the next move. It also switches the hint buttons: shown
// in a solo game, and in a duel while its setting is on; usable by the
// player on turn when a hint may be asked.
#include "engine/Component.h"
#include "engine/Node.h"

namespace table {

class GameManager;
struct Hint;

class HintDisplay : public engine::Component {
public:
    void start() override;
    void update() override;
    void onDestroy() override;

    // "hintNotice1" (bottom) or "hintNotice2" (top, turned in a duel).
    engine::Node* notice(int player) const;
    engine::Node* cardFrame() const { return cardFrame_; }
    engine::Node* glow() const { return glow_; }

private:
    engine::Node* find(const std::string& name) const;
    void switchButtons(const GameManager& gm);
    void show(const GameManager& gm, const Hint& h);
    void hide();
    void liftOnly(engine::Node* card);

    engine::Node* cardFrame_ = nullptr;
    engine::Node* halo_ = nullptr;
    engine::Node* glow_ = nullptr;
    engine::Node::Handle lifted_;
};

}  // namespace table

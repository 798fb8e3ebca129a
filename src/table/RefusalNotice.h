#pragma once
// A refused drop: the card flies back as always, the pile it was dropped on
// shakes briefly under a red outline and, when the reason fits in a line, a
// small notice near the mover's own row says why, gone after 1.5 s. A
// tapped card that may go nowhere shakes on its own pile the same way.
#include <string>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Node.h"

namespace table {

class Card;

class RefusalNotice : public engine::Component {
public:
    static constexpr double kNoticeSeconds = 1.5;
    static constexpr double kShakeSeconds = 0.32;

    void start() override;
    void update() override;
    void onDestroy() override;

    void refused(Card& c, engine::Node& source, engine::Node* touched);
    // A tapped card with nowhere to go shakes on its own pile.
    void shakeInPlace(Card& c, engine::Node& source);

    // The notice of player 1 (bottom) or 2 (top): "refusalNotice1" or "2".
    engine::Node* notice(int player) const;
    bool shaking() const { return shakeStart_ >= 0; }

private:
    void showNotice(int player, const std::string& text);
    void offsetShakenCard(float dx);
    void endShake();
    void fadeNotices(double now);

    engine::Node* outline_ = nullptr;
    engine::Node::Handle shakenPile_;
    // What the shaken card draws, with the places they had before the shake.
    std::vector<std::pair<engine::Node::Handle, engine::Vec2>> shakenParts_;
    double shakeStart_ = -1;
    engine::Node* shownNotice_ = nullptr;
    double noticeStart_ = -1;
};

}  // namespace table

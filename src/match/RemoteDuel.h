#pragma once
// The card table's side of a match between two devices. It sends each action
// of the person (a card placed, pass, a fault call, the fault panel closed)
// and applies the other player's through the same rules as a local move: the
// card must be the top of a pile its player may take from, the placement
// rules must land it where the other device did, and afterwards both tables
// must hash the same. Anything else ends the match with an explanation. One
// action of the other player is applied per frame, as a person makes at most
// one, so the table's per-frame steps (a hand turned over) fall between them
// on both devices alike.
#include <string>

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Ui.h"
#include "match/MatchSession.h"
#include "match/MatchTexts.h"
#include "table/GameManager.h"

namespace match {

class RemoteDuel final : public engine::Component, public table::RemotePlay {
public:
    // Attaches to the table before it starts, when a dealt match is open.
    static RemoteDuel* attachIfMatch(engine::Node& canvas, table::GameManager& gm);

    engine::Node* banner = nullptr;          // shown while there is something to say
    engine::Text* txt_matchStatus = nullptr;
    engine::Node* btn_leaveMatch = nullptr;

    void start() override;
    void update() override;
    void onDestroy() override;

    void placed(table::Card& c, engine::Node& source, engine::Node& destination) override;
    bool endsTurnHere() const override { return !applying_; }
    void turnEndedByCard() override;
    void passPressed() override;
    void callPressed(int btn) override;
    void panelClosePressed() override;
    std::string opponentName() const override { return MatchSession::current().peerName(); }

    // Seconds without the opponent after which the match may be left (it stays saved).
    static constexpr double kLeaveAfterSeconds = 20;
    void leaveMatch();
    bool ended() const { return ended_; }

private:
    void apply(const MatchMessage& m);
    bool applyMove(const MatchMessage& m);
    bool applyCall(const MatchMessage& m);
    void stop(Text why, const std::string& logLine);
    bool tableAgrees(const MatchMessage& m);
    void sendAction(Kind kind);
    void showStatus();
    bool isHost() const;
    bool remoteOnTurn() const { return gm_->playerNo == 2; }
    bool faultPanelUp() const { return gm_->panelShown(gm_->panel_quandel); }

    table::GameManager* gm_ = nullptr;
    bool applying_ = false;
    bool ended_ = false;
    std::string endText_;
    int64_t lastOwnMoveSeq_ = 0;    // the sequence number of this device's last move, while it is its last action
    int64_t lastPeerMoveSeq_ = 0;   // the other player's last move, while it is the other's last action
    int64_t pendingCall_ = 0;       // a call sent on that move, waiting for the other device's answer
};

}  // namespace match

/*
 * Plays a match over two devices on the local card table: this device's actions go out as
 * messages, and the other's are replayed here. attachIfMatch hooks the component into the table
 * and fixes the deal. From then on update polls the session and hands received actions to apply,
 * while the table's callbacks send local ones through placed and sendAction. applying_ marks a
 * replay, so that a placement made by it is not sent back. The two move numbers and pendingCall_
 * decide which move a fault call can still hit, and ended_ stops play while endText_ stays on the
 * banner.
 */
#include "match/RemoteDuel.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "match/MatchKeys.h"
#include "match/MatchTexts.h"
#include "match/TableWire.h"
#include "table/Card.h"
#include "table/Piles.h"
#include "table/PlacementRules.h"

namespace match {

namespace {

bool french() { return engine::Engine::get().device().isFrench(); }

// Each deck's shuffle seed, from the host's seed and the seat that owns it.
uint64_t deckSeed(int64_t seed, Seat owner) {
    // Seed 5 gives 11 for the host's deck and 12 for the guest's before mixing. Each mixing step
    // is reversible on 64 bits, so the two decks of a match never share a seed. Both devices must
    // compute this identically, or they would deal different cards.
    uint64_t x = static_cast<uint64_t>(seed) * 2 + (owner == Seat::Host ? 1 : 2);
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdull;
    x ^= x >> 33;
    return x;
}

// The piles the player on turn may take a card from, as the table's own
// switches allow them (the top of the own hand and reserve, the own waste
// once the reserve is empty, an extra slot's top), never a foundation or
// the other's piles; the reserve waits while a turned hand card is up.
bool mayLeave(const table::GameManager& gm, const table::Card& c, engine::Node& source, int player) {
    if (table::isExtraSlot(source)) return true;
    table::Card* handTop = table::topCard(*gm.handOf(player));
    if (&source == gm.handOf(player)) return true;
    // An empty hand or a face-down top leaves the reserve free.
    if (&source == gm.reserveOf(player)) return !(handTop && handTop->isFaceUp() && handTop != &c);
    if (&source == gm.wasteOf(player)) return table::isEmpty(*gm.reserveOf(player));
    return false;
}

}  // namespace

RemoteDuel* RemoteDuel::attachIfMatch(engine::Node& canvas, table::GameManager& gm) {
    auto& store = engine::Engine::get().store();
    if (store.getInt(keys::kActive, 0) != 1 || store.getInt("isSolo", 0) != 0) return nullptr;
    MatchSession& s = MatchSession::current();
    if (s.phase() == Phase::Idle || !s.dealt()) return nullptr;
    auto* duel = canvas.add<RemoteDuel>();
    duel->gm_ = &gm;
    gm.isSolo = false;
    gm.remote = duel;
    const Seat me = s.seat();
    // Entry 0 is the own deck and entry 1 the other's, so the guest holds the same two seeds in
    // reverse order. firstPlayer turns round likewise: 1 here and 2 there both mean the host.
    gm.dealSeeds = std::array<uint64_t, 2>{deckSeed(s.seed(), me), deckSeed(s.seed(), otherSeat(me))};
    gm.firstPlayer = me == Seat::Host ? 1 : 2;  // the host begins
    return duel;
}

bool RemoteDuel::isHost() const { return MatchSession::current().seat() == Seat::Host; }

void RemoteDuel::start() {
    banner = node()->findInTree("matchBanner");
    if (banner) {
        if (engine::Node* t = banner->findInTree("txt_matchStatus")) txt_matchStatus = t->get<engine::Text>();
        btn_leaveMatch = banner->findInTree("btn_leaveMatch");
        if (engine::Node* t = banner->findInTree("txt_leaveMatch"))
            if (auto* label = t->get<engine::Text>()) label->text = textOf(Text::LeaveMatch, french());
    }
    showStatus();
}

void RemoteDuel::onDestroy() {
    // The instance test comes before gm_ is dereferenced, because the table may already be gone or
    // replaced. The last test leaves a newer duel attached.
    if (gm_ && table::GameManager::instance == gm_ && gm_->remote == this) gm_->remote = nullptr;
}

void RemoteDuel::update() {
    MatchSession& s = MatchSession::current();
    // Runs first, so that the phase and actions tested below are up to date.
    s.update();
    if (!ended_ && s.phase() == Phase::Ended) {
        ended_ = true;
        endText_ = problemText(s.problem(), french());
    }
    if (!ended_ && gm_->winner != 0) {
        // A finished match is not resumed; the record keeps the won table.
        ended_ = true;
        // With ended_ already set, a phase change made by finish cannot replace this text with a
        // problem text.
        endText_ = textOf(Text::MatchOver, french());
        s.finish();
    }
    if (!ended_ && !gm_->dealing() && !s.dealt()) return;
    // While cards are being dealt, the other's actions stay untaken in the session.
    if (!ended_ && !gm_->dealing())
        if (auto m = s.takeAction()) apply(*m);
    showStatus();
}

void RemoteDuel::showStatus() {
    if (!banner) return;
    MatchSession& s = MatchSession::current();
    std::string text;
    // The first state that holds names the banner, so an ended match hides connection news. If
    // none holds, the empty text hides the banner.
    if (ended_) {
        text = endText_;
    } else if (s.phase() == Phase::Connecting) {
        text = textOf(Text::Reconnecting, french());
    } else if (!s.peerPresent()) {
        text = textOf(Text::WaitingForOpponent, french());
    } else if (pendingCall_) {
        text = textOf(Text::CheckingCall, french());
    }
    bool show = !text.empty();
    if (banner->activeSelf() != show) banner->setActive(show);
    if (txt_matchStatus && txt_matchStatus->text != text) txt_matchStatus->text = text;
    // This local hides the function mayLeave above. At exactly 20 seconds without the other player
    // the button appears; it sits inside the banner, so it also needs the banner shown.
    bool mayLeave = ended_ || s.secondsWithoutPeer() >= kLeaveAfterSeconds;
    if (btn_leaveMatch && btn_leaveMatch->activeSelf() != mayLeave) btn_leaveMatch->setActive(mayLeave);
}

void RemoteDuel::leaveMatch() {
    MatchSession& s = MatchSession::current();
    // Left while the other is away, the match stays saved and resumable;
    // once it is over, it is forgotten.
    if (ended_) s.leave();
    engine::Engine::get().loadScene("menuScene");
}

// The action must already be done on the local table, since the hash sent here is compared with
// the other's table after the replay. Clearing both move numbers means that no earlier move can be
// called any more.
void RemoteDuel::sendAction(Kind kind) {
    MatchMessage m;
    m.kind = kind;
    m.table = tableHash(*gm_, isHost());
    MatchSession::current().send(m);
    lastOwnMoveSeq_ = 0;
    lastPeerMoveSeq_ = 0;
    gm_->saveGame();
}

void RemoteDuel::placed(table::Card& c, engine::Node& source, engine::Node& destination) {
    // applyMove places the other's card through the same table, and its placement must not be
    // echoed.
    if (applying_ || ended_) return;
    MatchMessage m;
    m.kind = Kind::Move;
    m.card = {c.playerNo, static_cast<int>(c.cardSuit), static_cast<int>(c.cardValue)};
    m.source = wireName(*gm_, &source);
    m.destination = wireName(*gm_, &destination);
    m.table = tableHash(*gm_, isHost());
    MatchSession& s = MatchSession::current();
    s.send(m);
    // The number is known only after send. It is what a later Call must quote in `on` to be taken.
    lastOwnMoveSeq_ = s.lastSent();
    lastPeerMoveSeq_ = 0;
    gm_->saveGame();
}

void RemoteDuel::turnEndedByCard() {
    if (!ended_) sendAction(Kind::Turn);
}

void RemoteDuel::passPressed() {
    if (ended_ || remoteOnTurn() || faultPanelUp()) return;
    // Skipped before sending, so that the hash matches the other device's table after its own
    // _skipTurn.
    gm_->_skipTurn(false);
    sendAction(Kind::Pass);
}

void RemoteDuel::callPressed(int btn) {
    // This device's button checks the other player's move (argument 2).
    if (ended_ || btn != 2 || !remoteOnTurn() || pendingCall_ || !lastPeerMoveSeq_ || !gm_->lastPos) return;
    // The call holds on to this number even if another move arrives meanwhile. With a call on move
    // 7 and then move 8 received, the answer still quotes 7. Nothing is checked on this table
    // until CallTaken comes back, so both devices run the check or neither does.
    pendingCall_ = lastPeerMoveSeq_;
    gm_->quandelPlayer1->interactable = false;
    MatchMessage m;
    m.kind = Kind::Call;
    m.on = pendingCall_;
    MatchSession::current().send(m);
    engine::logTrace("Match: fault call on move " + std::to_string(pendingCall_));
}

void RemoteDuel::panelClosePressed() {
    // The player whose move was called closes the panel; that passes the turn.
    if (ended_ || remoteOnTurn() || !faultPanelUp()) return;
    gm_->_showQuandel(false);
    sendAction(Kind::Close);
}

void RemoteDuel::stop(Text why, const std::string& logLine) {
    engine::logError("Match stopped: " + logLine);
    MatchSession::current().endDiverged(logLine);
    // Set here, so that update does not overwrite endText_ with the session's own problem text.
    ended_ = true;
    endText_ = textOf(why, french());
}

// Call only after the action is fully applied. A mismatch ends the match, so callers save the
// table only on true.
bool RemoteDuel::tableAgrees(const MatchMessage& m) {
    std::string mine = tableHash(*gm_, isHost());
    if (mine == m.table) return true;
    // The own hash has 16 digits; the received one is cut to that length for the log.
    stop(Text::TablesDiffer, std::string("after the other's ") + kindName(m.kind) + " " + std::to_string(m.seq) +
                                 " the tables differ (" + mine + " here, " + m.table.substr(0, 16) + " there)");
    return false;
}

void RemoteDuel::apply(const MatchMessage& m) {
    engine::logTrace(std::string("Match: the other's ") + kindName(m.kind) + " " + std::to_string(m.seq));
    switch (m.kind) {
        case Kind::Move:
            // A refused move leaves the numbers as they were; the match has ended by then.
            if (applyMove(m)) {
                lastPeerMoveSeq_ = m.seq;
                lastOwnMoveSeq_ = 0;
            }
            return;
        case Kind::Pass:
        case Kind::Turn:
        case Kind::Close:
            // The panel must be up for Close and down for Pass and Turn. A Pass with the panel up
            // compares false with true and is refused.
            if (!remoteOnTurn() || (m.kind == Kind::Close) != faultPanelUp())
                return stop(Text::MoveRefused, std::string("a ") + kindName(m.kind) + " when it is not the other's to make");
            applying_ = true;
            if (m.kind == Kind::Pass) gm_->_skipTurn(false);
            if (m.kind == Kind::Turn) gm_->_skipTurnFromCard();
            if (m.kind == Kind::Close) gm_->_showQuandel(false);
            applying_ = false;
            lastPeerMoveSeq_ = lastOwnMoveSeq_ = 0;
            if (tableAgrees(m)) gm_->saveGame();
            return;
        case Kind::Call:
        case Kind::CallTaken:
        case Kind::CallVoid:
            applyCall(m);
            return;
        case Kind::Leave:
            ended_ = true;
            endText_ = textOf(Text::OpponentLeft, french());
            MatchSession::current().finish();
            return;
        case Kind::Hello:
        case Kind::Deal:
            return;
    }
}

bool RemoteDuel::applyMove(const MatchMessage& m) {
    engine::Node* source = pileFromPeer(*gm_, m.source);
    engine::Node* destination = pileFromPeer(*gm_, m.destination);
    if (!remoteOnTurn() || faultPanelUp()) {
        stop(Text::MoveRefused, "a move of the player not on turn (move " + std::to_string(m.seq) + ")");
        return false;
    }
    // An earlier move may still be in flight, so the top is taken as it will be after landing.
    table::Card* c = source ? comingTop(*gm_, *source) : nullptr;
    // The sender numbers itself 1, so its card of owner 1 is owner 2 here.
    const int owner = turnedOwner(m.card.owner);
    if (!c || c->playerNo != owner || static_cast<int>(c->cardSuit) != m.card.suit ||
        static_cast<int>(c->cardValue) != m.card.value || !mayLeave(*gm_, *c, *source, 2)) {
        stop(Text::MoveRefused, "move " + std::to_string(m.seq) + " takes a card that is not free to leave " + m.source);
        return false;
    }
    applying_ = true;
    c->SetFront();
    // The card is given the drop area as if a person had let go over it, and placeCard then judges
    // it by the table's rules. Without a separate destination it gets no drop area.
    if (destination && destination != source)
        c->colliders = table::dropArea(*destination)->handle();
    else
        c->colliders.reset();
    gm_->placeCard(*c, source);
    applying_ = false;
    // actualParent names the pile the rules chose, even while the card is still flying there.
    if (c->actualParent != destination) {
        stop(Text::MoveRefused, "the rules refuse move " + std::to_string(m.seq) + " onto " + m.destination);
        return false;
    }
    if (!tableAgrees(m)) return false;
    gm_->saveGame();
    return true;
}

bool RemoteDuel::applyCall(const MatchMessage& m) {
    MatchSession& s = MatchSession::current();
    if (m.kind == Kind::Call) {
        // The other player calls a fault on this device's move: it counts only
        // while that move is still this device's last action.
        MatchMessage answer;
        answer.on = m.on;
        // A call on move 7 is void once this device has made move 8 or passed, because
        // lastOwnMoveSeq_ is then 8 or 0.
        bool current = !remoteOnTurn() && lastOwnMoveSeq_ == m.on && gm_->lastPos && !faultPanelUp();
        answer.kind = current ? Kind::CallTaken : Kind::CallVoid;
        s.send(answer);
        if (!current) {
            engine::logTrace("Match: the call on move " + std::to_string(m.on) + " came after another action");
            return false;
        }
        // Cleared so that the same move cannot be called twice.
        lastOwnMoveSeq_ = 0;
        applying_ = true;
        // The argument is the player whose move is checked: 1 here and 2 on the caller's table are
        // the same person.
        gm_->_checkQuandelButton(1);
        applying_ = false;
        gm_->saveGame();
        return true;
    }
    // A stray answer is only logged and dropped; the match goes on.
    if (m.on != pendingCall_) {
        engine::logWarning("Match message refused: an answer to a call that was not made (move " + std::to_string(m.on) + ")");
        return false;
    }
    // Either answer ends the wait, so that callPressed can send again.
    pendingCall_ = 0;
    if (m.kind == Kind::CallVoid) {
        engine::logTrace("Match: the call came too late");
        return false;
    }
    lastPeerMoveSeq_ = 0;
    applying_ = true;
    gm_->_checkQuandelButton(2);
    applying_ = false;
    gm_->saveGame();
    return true;
}

}  // namespace match

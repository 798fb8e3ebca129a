#pragma once
// One match between two devices, as the network sees it: the room its join
// code names, the seat of this device, the messages sent (kept, so a gap on
// the other side can be filled) and the sequence of those received. It
// connects, reconnects with backoff after a drop, keeps the room locked to
// the two players, and hands the game the other player's actions one at a
// time, in order, each one checked. It outlives the screens; its state is in
// the store, so a restarted program resumes it. A quiet other device is asked
// whether it is there (PeerCheck) and removed from the room when it is not.
#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/match/MatchTransport.h"
#include "match/MatchMessage.h"

namespace engine {
class KeyValueStore;
}

namespace match {

enum class Phase {
    Idle,        // no match
    Connecting,  // reaching the server (again)
    Waiting,     // in the room, the other player is not
    Playing,     // both in the room
    Ended,       // over: see problem()
};

enum class Problem { None, Unreachable, NoSuchCode, Full, Lost, Diverged, OpponentLeft };

// A connection that dies without a word (a phone asleep, its network gone)
// keeps its seat in the room until the server notices, which can take many
// minutes, and the returning device is refused meanwhile. So the player who
// stays asks a quiet other device whether it is there, and removes it from
// the room when it does not answer. Generous on purpose: a ping's round trip
// stayed under a second even on a loaded server in the load test, 20 s
// outlasts several TCP retransmissions of a phone on a poor network, and the
// players' own moves keep the check away while a match is lively. A gone device's seat is free
// again within 45 s of its last sign of life.
//
// Ask once the other has sent nothing for this long, both in the room; at
// most once per such quiet spell.
inline constexpr std::chrono::milliseconds kQuietBeforePing{25000};
// No answer within this: the other's connection is taken for dead.
inline constexpr std::chrono::milliseconds kPingAnswerWithin{20000};

struct PeerCheck {
    std::chrono::milliseconds quietBeforePing = kQuietBeforePing;
    std::chrono::milliseconds answerWithin = kPingAnswerWithin;
};

class MatchSession {
public:
    using Clock = std::chrono::steady_clock;

    // The session of the running program, on the engine's transport.
    static MatchSession& current();
    // Forgets the current session (tests, and a program that ends).
    static void reset();

    MatchSession(engine::MatchTransport* transport, engine::KeyValueStore& store, PeerCheck check = {});

    // The server of the setting: --match-server, else the stored MatchServer,
    // else the default; a value that does not parse falls back (logged).
    static engine::MatchServerAddress serverAddress();
    static void setServerOverride(const std::string& text);

    // The menu asks the next card table to play this match.
    void openTable() { tableWanted_ = true; }
    bool takeTableWanted() { return std::exchange(tableWanted_, false); }

    // The game of this match is won (or the other left): it is over here and
    // is not resumed; back at the menu it is let go.
    void finish();
    bool over() const { return over_; }
    // The finished match's table offers a new match: the menu opens on the
    // friend panel.
    void openFriendPanel() { friendPanelWanted_ = true; }
    bool takeFriendPanelWanted() { return std::exchange(friendPanelWanted_, false); }

    // A new match: as its host (a new code) or as the guest of `code`.
    void host(const engine::MatchServerAddress& server, const std::string& name);
    void join(const engine::MatchServerAddress& server, const std::string& code, const std::string& name);
    // The match the store holds, if any (after a restart).
    bool resume(const engine::MatchServerAddress& server);
    // Sends a leave, forgets the match and its keys.
    void leave();

    // Once per frame: the transport's events, reconnection, replays.
    void update();

    // Sends an action of this device (its sequence number is set here).
    void send(MatchMessage m);
    // The other player's next action, in order; taking it marks it received.
    std::optional<MatchMessage> takeAction();
    // Ends the match because the two tables differ.
    void endDiverged(const std::string& why);

    Phase phase() const { return phase_; }
    Problem problem() const { return problem_; }
    Seat seat() const { return seat_; }
    const std::string& code() const { return code_; }
    bool dealt() const { return seed_.has_value(); }
    int64_t seed() const { return seed_.value_or(0); }
    const std::string& peerName() const { return peerName_; }
    bool peerPresent() const { return peerPresent_; }
    // Whole seconds the other player has been away (0 while present).
    double secondsWithoutPeer() const;
    int64_t lastSent() const { return sentSeq_; }
    int64_t lastReceived() const { return received_; }
    // The last sequence number of the other player's that was taken.
    int64_t lastTakenFromPeer() const { return received_; }
    // Messages refused so far (each one was logged).
    int refused() const { return refused_; }

private:
    void start(const engine::MatchServerAddress& server, bool asHost, const std::string& code, const std::string& name);
    void connectNow();
    void scheduleReconnect();
    void onEvent(const engine::MatchEvent& e);
    void onJoined(bool created);
    void onJoinRefused(const engine::MatchEvent& e);
    void onPeerJoined(const engine::MatchEvent& e);
    void onPeerLeft(const engine::MatchEvent& e);
    void onMessage(const engine::MatchEvent& e);
    void heardFromPeer();
    void peerArrived();
    void checkPeer();
    void onHello(const MatchMessage& m);
    void lockRoom(const std::string& peerAddress);
    void onSequenced(const MatchMessage& m, const std::string& body);
    void refuse(const std::string& why);
    void sendHello();
    void replayAfter(int64_t received);
    void dealIfDue();
    void end(Problem p);
    void save();
    void loadSent();

    engine::MatchTransport* transport_;
    engine::KeyValueStore& store_;
    engine::MatchServerAddress server_;
    Phase phase_ = Phase::Idle;
    Problem problem_ = Problem::None;
    Seat seat_ = Seat::Host;
    std::string code_, name_, peerName_, matchId_;
    std::optional<int64_t> seed_;
    bool everJoined_ = false;
    bool peerPresent_ = false;
    std::string peerAddress_;
    Clock::time_point peerGoneSince_{};
    PeerCheck check_;
    Clock::time_point peerHeardAt_{};             // the other's last message, arrival or answer
    std::optional<Clock::time_point> pingedAt_;  // a ping waiting for its answer
    // Whether the other's device has shown it answers pings: one that never
    // did (a version without them) is never removed for its silence.
    enum class PeerPings { Unknown, Answered, Silent } peerPings_ = PeerPings::Unknown;
    bool askPeerNow_ = false;  // just arrived: asked at once, whatever it sends meanwhile
    std::vector<std::string> sent_;  // bodies by sequence number - 1
    int64_t sentSeq_ = 0;
    int64_t received_ = 0;           // taken by the game
    std::deque<MatchMessage> inbox_; // checked, in order, not yet taken
    int attempts_ = 0;
    std::optional<Clock::time_point> reconnectAt_;
    int refused_ = 0;
    bool tableWanted_ = false;
    bool friendPanelWanted_ = false;
    bool over_ = false;
};

const char* problemName(Problem p);

}  // namespace match

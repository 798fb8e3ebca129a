#include "match/MatchSession.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>
#include <random>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "match/DisplayName.h"
#include "match/JoinCode.h"
#include "match/MatchKeys.h"

namespace match {

namespace {

std::unique_ptr<MatchSession>& slot() {
    static std::unique_ptr<MatchSession> s;
    return s;
}

// Seconds before the n-th reconnection attempt: 0.5, 1, 2, 4, 8, then 10.
// The check of a quiet other device has its timings in MatchSession.h.
std::chrono::milliseconds backoff(int attempt) {
    int ms = 500 << std::min(attempt, 5);
    return std::chrono::milliseconds(std::min(ms, 10000));
}

int64_t newSeed() {
    std::random_device source;
    return static_cast<int64_t>((uint64_t{source()} << 21 ^ source()) & ((uint64_t{1} << 53) - 1));
}

std::string newMatchId() {
    std::random_device source;
    static const char* hex = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < 16; ++i) id += hex[source() % 16];
    return id;
}

}  // namespace

const char* problemName(Problem p) {
    switch (p) {
        case Problem::None: return "none";
        case Problem::Unreachable: return "unreachable";
        case Problem::NoSuchCode: return "no-such-code";
        case Problem::Full: return "full";
        case Problem::Lost: return "lost";
        case Problem::Diverged: return "diverged";
        case Problem::OpponentLeft: return "opponent-left";
    }
    return "none";
}

namespace {
std::string& serverOverride() {
    static std::string s;
    return s;
}
}  // namespace

void MatchSession::setServerOverride(const std::string& text) { serverOverride() = text; }

engine::MatchServerAddress MatchSession::serverAddress() {
    std::string text = serverOverride();
    if (text.empty() && engine::Engine::exists()) text = engine::Engine::get().store().getString(keys::kServer);
    if (text.empty()) text = engine::kDefaultMatchServer;
    if (auto a = engine::parseMatchServer(text)) return *a;
    engine::logWarning("The match server '" + text.substr(0, 80) + "' is no HOST[:PORT][/DOMAIN]; the default is used");
    return *engine::parseMatchServer(engine::kDefaultMatchServer);
}

MatchSession& MatchSession::current() {
    if (!slot()) {
        auto& eng = engine::Engine::get();
        slot() = std::make_unique<MatchSession>(eng.match(), eng.store());
    }
    return *slot();
}

void MatchSession::reset() { slot().reset(); }

MatchSession::MatchSession(engine::MatchTransport* transport, engine::KeyValueStore& store, PeerCheck check)
    : transport_(transport), store_(store), check_(check) {}

void MatchSession::host(const engine::MatchServerAddress& server, const std::string& name) {
    start(server, true, newJoinCode(), name);
}

void MatchSession::join(const engine::MatchServerAddress& server, const std::string& code, const std::string& name) {
    start(server, false, code, name);
}

void MatchSession::start(const engine::MatchServerAddress& server, bool asHost, const std::string& code,
                         const std::string& name) {
    server_ = server;
    seat_ = asHost ? Seat::Host : Seat::Guest;
    code_ = code;
    name_ = filterDisplayName(name);
    peerName_.clear();
    matchId_.clear();
    seed_.reset();
    sent_.clear();
    sentSeq_ = received_ = 0;
    inbox_.clear();
    everJoined_ = peerPresent_ = false;
    over_ = false;
    problem_ = Problem::None;
    attempts_ = 0;
    refused_ = 0;
    // A new match starts from a new deal, not from the last match's table.
    store_.setInt("hasSaveNew2", 0);
    save();
    connectNow();
}

bool MatchSession::resume(const engine::MatchServerAddress& server) {
    if (store_.getInt(keys::kActive, 0) != 1) return false;
    const std::string seat = store_.getString(keys::kSeat);
    auto code = readJoinCode(store_.getString(keys::kCode));
    if ((seat != "host" && seat != "guest") || !code) {
        engine::logWarning("The saved match is not whole (seat or code); it is forgotten");
        store_.setInt(keys::kActive, 0);
        return false;
    }
    server_ = server;
    seat_ = seat == "host" ? Seat::Host : Seat::Guest;
    code_ = *code;
    name_ = filterDisplayName(store_.getString(keys::kName));
    peerName_ = filterDisplayName(store_.getString(keys::kPeerName));
    matchId_ = store_.getString(keys::kId);
    seed_.reset();
    const std::string seed = store_.getString(keys::kSeed);
    if (!seed.empty() && seed.size() <= 16 && std::all_of(seed.begin(), seed.end(), ::isdigit)) seed_ = std::stoll(seed);
    received_ = std::max(0, store_.getInt(keys::kReceived, 0));
    loadSent();
    inbox_.clear();
    everJoined_ = true;  // the room existed: it may be made again
    peerPresent_ = false;
    over_ = false;
    problem_ = Problem::None;
    attempts_ = 0;
    engine::logTrace("Match resumed: " + code_ + " as " + seatName(seat_) + ", sent " + std::to_string(sentSeq_) +
                     ", received " + std::to_string(received_));
    connectNow();
    return true;
}

void MatchSession::loadSent() {
    sent_.clear();
    auto j = nlohmann::json::parse(store_.getString(keys::kSent, "[]"), nullptr, false);
    if (j.is_array())
        for (auto& b : j)
            if (b.is_string()) sent_.push_back(b.get<std::string>());
    sentSeq_ = static_cast<int64_t>(sent_.size());
}

// Later messages (a hello, the other's leave) save again: a finished match
// stays finished.
void MatchSession::finish() {
    over_ = true;
    store_.setInt(keys::kActive, 0);
}

void MatchSession::save() {
    store_.setInt(keys::kActive, phase_ == Phase::Ended || over_ ? 0 : 1);
    store_.setString(keys::kCode, code_);
    store_.setString(keys::kSeat, seatName(seat_));
    store_.setString(keys::kId, matchId_);
    store_.setString(keys::kSeed, seed_ ? std::to_string(*seed_) : "");
    store_.setString(keys::kName, name_);
    store_.setString(keys::kPeerName, peerName_);
    store_.setInt(keys::kReceived, static_cast<int32_t>(std::min<int64_t>(received_, INT32_MAX)));
    nlohmann::json all = nlohmann::json::array();
    for (auto& b : sent_) all.push_back(b);
    store_.setString(keys::kSent, all.dump());
}

void MatchSession::leave() {
    if (phase_ != Phase::Idle && phase_ != Phase::Ended && transport_) {
        MatchMessage m;
        m.kind = Kind::Leave;
        send(m);
        transport_->leave();
        transport_->disconnect();
    }
    phase_ = Phase::Idle;
    over_ = false;
    store_.setInt(keys::kActive, 0);
    for (const char* k : {keys::kSent, keys::kSeed, keys::kId, keys::kCode, keys::kSeat, keys::kPeerName})
        store_.deleteKey(k);
    store_.deleteKey(keys::kReceived);
}

void MatchSession::connectNow() {
    reconnectAt_.reset();
    if (!transport_) {
        engine::logWarning("No match transport in this build; the match cannot start");
        end(Problem::Unreachable);
        return;
    }
    phase_ = Phase::Connecting;
    engine::logTrace("Match: connecting to " + server_.text());
    transport_->connect(server_);
}

void MatchSession::scheduleReconnect() {
    if (phase_ == Phase::Ended || phase_ == Phase::Idle) return;
    phase_ = Phase::Connecting;
    peerPresent_ = false;
    if (peerGoneSince_ == Clock::time_point{}) peerGoneSince_ = Clock::now();
    auto wait = backoff(attempts_++);
    reconnectAt_ = Clock::now() + wait;
    engine::logTrace("Match: reconnecting in " + std::to_string(wait.count()) + " ms");
}

void MatchSession::update() {
    if (!transport_ || phase_ == Phase::Idle) return;
    for (const auto& e : transport_->takeEvents()) onEvent(e);
    if (reconnectAt_ && Clock::now() >= *reconnectAt_) connectNow();
    checkPeer();
}

void MatchSession::heardFromPeer() {
    peerHeardAt_ = Clock::now();
    pingedAt_.reset();
}

// A device that has just arrived is asked at once, to learn whether it
// answers pings at all before its silence may count against it.
void MatchSession::peerArrived() {
    heardFromPeer();
    peerPings_ = PeerPings::Unknown;
    askPeerNow_ = true;
}

// Events are read before this runs, so an answer that arrived while the
// program was busy counts before the wait for it is judged.
void MatchSession::checkPeer() {
    if (phase_ != Phase::Playing || !peerPresent_ || transport_->state() != engine::MatchLinkState::InRoom) {
        pingedAt_.reset();
        return;
    }
    const auto now = Clock::now();
    const std::string peer = seatName(otherSeat(seat_));
    if (!pingedAt_) {
        if (!askPeerNow_ && now - peerHeardAt_ < check_.quietBeforePing) return;
        askPeerNow_ = false;
        pingedAt_ = now;
        engine::logTrace("Match: the other device has been quiet; asking whether it is there");
        transport_->pingOccupant(peer);
        return;
    }
    if (now - *pingedAt_ < check_.answerWithin) return;
    if (peerPings_ != PeerPings::Answered) {
        if (peerPings_ == PeerPings::Unknown)
            engine::logTrace("Match: the other device does not answer pings; it is not removed for being quiet");
        peerPings_ = PeerPings::Silent;
        return heardFromPeer();
    }
    engine::logWarning("Match: the other device has not answered for " +
                       std::to_string(std::chrono::duration_cast<std::chrono::seconds>(now - peerHeardAt_).count()) +
                       " s; its old connection is removed from the room so it can come back");
    transport_->removeOccupant(peer, "This device stopped answering; it may join again.");
    // The room tells its departure (PeerLeft). Should the removal not take,
    // the next quiet spell asks again.
    heardFromPeer();
}

void MatchSession::onEvent(const engine::MatchEvent& e) {
    using K = engine::MatchEventKind;
    if (phase_ == Phase::Ended) return;
    switch (e.kind) {
        case K::Connected:
            transport_->join(roomOf(code_), seatName(seat_), seat_ == Seat::Host || everJoined_);
            break;
        case K::Disconnected:
            engine::logWarning("Match: the link to the server is gone (" + e.body + ")");
            if (!everJoined_ && attempts_ >= 2 && problem_ == Problem::None) problem_ = Problem::Unreachable;
            scheduleReconnect();
            break;
        case K::Joined: onJoined(e.created); break;
        case K::JoinRefused: onJoinRefused(e); break;
        case K::PeerJoined: onPeerJoined(e); break;
        case K::PeerLeft: onPeerLeft(e); break;
        case K::Message: onMessage(e); break;
        case K::Kicked:
            // A seat once held is taken again: the other device removed this
            // one when it thought it gone (too slow to answer) and opens the
            // room again as for any departure.
            engine::logWarning("Match: removed from the room");
            if (!everJoined_) return end(Problem::Full);
            transport_->disconnect();
            scheduleReconnect();
            break;
        case K::PeerAnswered:
            if (e.nick != seatName(otherSeat(seat_))) break;
            if (peerPings_ != PeerPings::Answered) engine::logTrace("Match: the other device answers pings");
            peerPings_ = PeerPings::Answered;
            heardFromPeer();
            break;
    }
}

void MatchSession::onJoined(bool created) {
    engine::logTrace(std::string("Match: in room ") + code_ + (created ? " (made)" : ""));
    everJoined_ = true;
    attempts_ = 0;
    if (problem_ == Problem::Unreachable) problem_ = Problem::None;
    phase_ = peerPresent_ ? Phase::Playing : Phase::Waiting;
    if (peerPresent_) peerArrived();
    if (peerPresent_ && !peerAddress_.empty()) lockRoom(peerAddress_);
    sendHello();
}

void MatchSession::onJoinRefused(const engine::MatchEvent& e) {
    engine::logWarning("Match: the room refused the join (" + e.body + ")");
    using R = engine::JoinRefusal;
    if (!everJoined_ && e.refusal == R::NoSuchRoom) return end(Problem::NoSuchCode);
    if (!everJoined_ && (e.refusal == R::Full || e.refusal == R::NickInUse)) return end(Problem::Full);
    // A returning player may find its old self still in the room, or the room
    // still locked: the other side opens it once it sees the old one go.
    transport_->disconnect();
    scheduleReconnect();
}

void MatchSession::onPeerJoined(const engine::MatchEvent& e) {
    if (e.nick != seatName(otherSeat(seat_))) {
        engine::logWarning("Match: '" + e.nick.substr(0, 24) + "' is no player of this match; removed");
        transport_->removeOccupant(e.nick, "This match already has two players.");
        return;
    }
    peerPresent_ = true;
    peerAddress_ = e.realAddress;
    peerGoneSince_ = {};
    peerArrived();
    // Found in the room while entering it: our hello follows the entry. The
    // session's own phase tells, not the link's state: the entry's events
    // come in one batch, and by the time this one is read the link is in
    // the room already, which sent two hellos and had the deal sent twice.
    if (phase_ == Phase::Connecting) return;
    phase_ = Phase::Playing;
    lockRoom(e.realAddress);
    sendHello();
}

// Two players: nobody else may enter. The other is made an owner too, so
// whichever of the two stays can open the room for the other's return.
void MatchSession::lockRoom(const std::string& peerAddress) {
    if (!peerAddress.empty()) transport_->makeOwner(peerAddress);
    transport_->setRules({.membersOnly = true});
}

void MatchSession::onPeerLeft(const engine::MatchEvent& e) {
    if (e.nick != seatName(otherSeat(seat_))) return;
    engine::logTrace("Match: the other player left the room");
    peerPresent_ = false;
    peerGoneSince_ = Clock::now();
    if (phase_ == Phase::Playing) phase_ = Phase::Waiting;
    // It comes back under a new anonymous address, which is no member yet.
    transport_->setRules({.membersOnly = false});
}

double MatchSession::secondsWithoutPeer() const {
    if (peerPresent_ || peerGoneSince_ == Clock::time_point{}) return 0;
    return std::chrono::duration<double>(Clock::now() - peerGoneSince_).count();
}

void MatchSession::refuse(const std::string& why) {
    ++refused_;
    engine::logWarning("Match message refused: " + why);
}

void MatchSession::onMessage(const engine::MatchEvent& e) {
    if (e.nick != seatName(otherSeat(seat_))) return refuse("from '" + e.nick.substr(0, 24) + "', who is no player");
    heardFromPeer();
    ReadResult r = read(e.body);
    if (!r.message) return refuse(r.refusal);
    const MatchMessage& m = *r.message;
    if (m.from != otherSeat(seat_)) return refuse(std::string("claims the seat '") + seatName(m.from) + "' of the receiver");
    if (m.kind == Kind::Hello) return onHello(m);
    onSequenced(m, e.body);
}

void MatchSession::onHello(const MatchMessage& m) {
    if (!matchId_.empty() && !m.matchId.empty() && m.matchId != matchId_)
        return refuse("a hello of another match");
    peerName_ = filterDisplayName(m.name);
    if (m.received > sentSeq_) {
        engine::logError("Match: the other device has " + std::to_string(m.received) + " messages of this one, which sent " +
                         std::to_string(sentSeq_));
        return endDiverged("the other device holds moves this one lost");
    }
    replayAfter(m.received);
    dealIfDue();
    save();
}

// A hello names the last message the other has of ours: everything after
// it is sent again. Some of it may be on its way already (sent live since
// the other arrived); the other drops those copies. Skipping
// them instead would lose what was sent before the arrival whenever a live
// message went out ahead of the other's hello.
void MatchSession::replayAfter(int64_t received) {
    for (int64_t s = received + 1; s <= sentSeq_; ++s) transport_->send(sent_[static_cast<std::size_t>(s - 1)]);
    if (sentSeq_ > received) engine::logTrace("Match: sent again " + std::to_string(sentSeq_ - received) + " messages");
}

void MatchSession::dealIfDue() {
    if (seat_ != Seat::Host || seed_) return;
    matchId_ = newMatchId();
    seed_ = newSeed();
    MatchMessage deal;
    deal.kind = Kind::Deal;
    deal.seed = *seed_;
    deal.matchId = matchId_;
    send(deal);
}

void MatchSession::onSequenced(const MatchMessage& m, const std::string&) {
    const int64_t expected = received_ + static_cast<int64_t>(inbox_.size()) + 1;
    // A copy of what we have: the other sends again all after the number its
    // last hello named, and some of it came already.
    if (m.seq < expected)
        return engine::logTrace("Match: copy of message " + std::to_string(m.seq) + " dropped (expected " +
                                std::to_string(expected) + ")");
    if (m.seq > expected) {
        refuse("out of order (number " + std::to_string(m.seq) + ", expected " + std::to_string(expected) + ")");
        // The other side sends again what followed what we have.
        return sendHello();
    }
    if (m.kind == Kind::Deal) {
        if (seat_ != Seat::Guest || seed_) return refuse("a deal from the guest, or a second deal");
        if (m.rules != kRulesVersion) {
            engine::logError("Match: the host plays rules version " + std::to_string(m.rules));
            return endDiverged("the other device plays another version of the rules");
        }
        seed_ = m.seed;
        matchId_ = m.matchId;
        received_ = m.seq;
        save();
        return;
    }
    if (!seed_) return refuse(std::string("a ") + kindName(m.kind) + " before the deal");
    inbox_.push_back(m);
}

std::optional<MatchMessage> MatchSession::takeAction() {
    if (inbox_.empty()) return std::nullopt;
    MatchMessage m = std::move(inbox_.front());
    inbox_.pop_front();
    received_ = m.seq;
    save();
    return m;
}

void MatchSession::send(MatchMessage m) {
    m.from = seat_;
    if (m.kind != Kind::Hello) {
        m.seq = ++sentSeq_;
        sent_.push_back(write(m));
        save();
        if (transport_) transport_->send(sent_.back());
        return;
    }
    if (transport_) transport_->send(write(m));
}

void MatchSession::sendHello() {
    MatchMessage hello;
    hello.kind = Kind::Hello;
    hello.name = name_;
    hello.received = received_ + static_cast<int64_t>(inbox_.size());
    hello.matchId = matchId_;
    send(hello);
}

void MatchSession::endDiverged(const std::string& why) {
    engine::logError("Match ended: " + why);
    end(Problem::Diverged);
}

void MatchSession::end(Problem p) {
    problem_ = p;
    phase_ = Phase::Ended;
    reconnectAt_.reset();
    store_.setInt(keys::kActive, 0);
    if (transport_) transport_->disconnect();
}

}  // namespace match

#include "engine/match/MatchRoom.h"

#include <algorithm>

namespace engine {

namespace {

std::string resourceOf(const std::string& address) {
    auto slash = address.find('/');
    return slash == std::string::npos ? "" : address.substr(slash + 1);
}

std::string bareOf(const std::string& address) { return address.substr(0, address.find('/')); }

bool contains(const std::vector<std::string>& list, const char* value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

MatchEvent event(MatchEventKind kind, std::string body = "", JoinRefusal refusal = JoinRefusal::None) {
    MatchEvent e;
    e.kind = kind;
    e.body = std::move(body);
    e.refusal = refusal;
    return e;
}

MatchEvent peerEvent(MatchEventKind kind, std::string nick, std::string realAddress = "") {
    MatchEvent e = event(kind);
    e.nick = std::move(nick);
    e.realAddress = std::move(realAddress);
    return e;
}

}  // namespace

void MatchRoom::forgetRoom() {
    joining_ = false;
    configuringNewRoom_ = false;
    occupants_.clear();
}

void MatchRoom::connecting() {
    forgetRoom();
    state_ = MatchLinkState::Connecting;
}

void MatchRoom::reset() {
    forgetRoom();
    state_ = MatchLinkState::Offline;
}

void MatchRoom::up() {
    if (state_ != MatchLinkState::Connecting) return;
    state_ = MatchLinkState::Online;
    push(event(MatchEventKind::Connected));
}

void MatchRoom::down(const std::string& reason) {
    bool wasUp = state_ != MatchLinkState::Offline;
    reset();
    if (wasUp) push(event(MatchEventKind::Disconnected, reason));
}

void MatchRoom::join(const std::string& roomAddress, const std::string& nick, bool mayCreate) {
    if (state_ != MatchLinkState::Online && state_ != MatchLinkState::InRoom) {
        push(event(MatchEventKind::JoinRefused, "not connected", JoinRefusal::Other));
        return;
    }
    address_ = roomAddress;
    nick_ = nick;
    mayCreate_ = mayCreate;
    joining_ = true;
    occupants_.clear();
    send_(RoomRequest::Enter);
}

void MatchRoom::leave() {
    if (state_ != MatchLinkState::InRoom && !joining_) return;
    send_(RoomRequest::Leave);
    state_ = MatchLinkState::Online;
    joining_ = false;
}

void MatchRoom::onPresence(const RoomPresence& p) {
    if (address_.empty() || bareOf(p.from) != address_) return;
    std::string nick = resourceOf(p.from);
    if (p.type == "error") {
        if (joining_) onJoinError(p.errors);
        return;
    }
    bool unavailable = p.type == "unavailable";
    const auto& codes = p.statusCodes;
    if (contains(codes, "110") || nick == nick_) {
        onSelfPresence(unavailable, contains(codes, "201"), contains(codes, "307") || contains(codes, "321"));
        return;
    }
    // The room tells who is there before it confirms our own entry.
    if (!inRoom() && !joining_) return;
    if (unavailable) {
        if (occupants_.erase(nick)) push(peerEvent(MatchEventKind::PeerLeft, nick));
        return;
    }
    // A later presence of someone already in (a new affiliation, a status) is no arrival.
    if (!occupants_.insert(nick).second) return;
    push(peerEvent(MatchEventKind::PeerJoined, nick, p.realAddress));
}

void MatchRoom::onSelfPresence(bool unavailable, bool created, bool kicked) {
    if (unavailable) {
        bool wasIn = inRoom();
        if (wasIn) state_ = MatchLinkState::Online;
        joining_ = false;
        occupants_.clear();
        if (wasIn && kicked) push(event(MatchEventKind::Kicked));
        return;
    }
    if (!joining_) return;
    joining_ = false;
    state_ = MatchLinkState::InRoom;
    if (created && !mayCreate_) {
        // Joining made the room: there was no such match. Leaving it empty
        // destroys it again.
        leave();
        push(event(MatchEventKind::JoinRefused, "no such room", JoinRefusal::NoSuchRoom));
        return;
    }
    // A new room stays closed to others until its owner configures it; it
    // counts as joined once the server has taken the configuration.
    if (created) {
        configuringNewRoom_ = true;
        send_(RoomRequest::ConfigureNew);
        return;
    }
    push(event(MatchEventKind::Joined));
}

void MatchRoom::onJoinError(const std::vector<std::string>& errors) {
    joining_ = false;
    MatchEvent e = event(MatchEventKind::JoinRefused);
    if (contains(errors, "registration-required")) {
        e.refusal = JoinRefusal::Full;
        e.body = "the room admits only its members";
    } else if (contains(errors, "conflict")) {
        e.refusal = JoinRefusal::NickInUse;
        e.body = "the name is taken in the room";
    } else if (contains(errors, "item-not-found")) {
        e.refusal = JoinRefusal::NoSuchRoom;
        e.body = "no such room";
    } else {
        e.refusal = JoinRefusal::Other;
        e.body = "the room refused the join";
    }
    push(std::move(e));
}

void MatchRoom::onConfigured(bool ok) {
    if (!configuringNewRoom_) return;
    configuringNewRoom_ = false;
    if (ok) {
        MatchEvent joined = event(MatchEventKind::Joined);
        joined.created = true;
        push(std::move(joined));
        return;
    }
    leave();
    push(event(MatchEventKind::JoinRefused, "the new room could not be set up", JoinRefusal::Other));
}

void MatchRoom::onMessage(const RoomMessage& m) {
    if (address_.empty() || !inRoom() || bareOf(m.from) != address_) return;
    if (m.type != "groupchat") return;
    std::string nick = resourceOf(m.from);
    // The room sends our own messages back; history is never asked for, but
    // a delayed copy is not a live message either.
    if (nick.empty() || nick == nick_ || m.delayed || !m.body) return;
    MatchEvent e = peerEvent(MatchEventKind::Message, nick);
    e.body = *m.body;
    push(std::move(e));
}

// The room passes a ping on to the occupant's own connection. An answer, or
// an error from its device (a client without ping says so), shows the device
// is there; errors telling that the occupant is gone or did not answer in
// time (the server's own timeout) show nothing.
void MatchRoom::onPingAnswer(const RoomPingAnswer& a) {
    if (!inRoom() || bareOf(a.from) != address_) return;
    std::string nick = resourceOf(a.from);
    if (!occupants_.count(nick)) return;
    if (a.type != "result") {
        if (a.type != "error") return;
        for (const char* silent : {"item-not-found", "recipient-unavailable", "remote-server-timeout",
                                   "remote-server-not-found", "not-acceptable", "gone"})
            if (contains(a.errors, silent)) return;
    }
    push(peerEvent(MatchEventKind::PeerAnswered, nick));
}

std::vector<MatchEvent> MatchRoom::takeEvents() {
    std::vector<MatchEvent> out = std::move(events_);
    events_.clear();
    return out;
}

}  // namespace engine

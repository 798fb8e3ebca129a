#pragma once
// The state of our place in a match room on the server's multi-user chat,
// kept apart from any one way of reaching the server: entering (making the
// room or finding it), who else is there, why an entry was refused, which
// messages are live. A transport reads what its link receives into the plain
// records below and feeds them in, sends what the room asks for, and hands the
// MatchEvents the room produces to the game.
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/match/MatchTransport.h"

namespace engine {

// A presence that arrived, as the link read it.
struct RoomPresence {
    std::string from;                      // room@domain/nick
    std::string type;                      // "", "unavailable" or "error"
    std::vector<std::string> statusCodes;  // the room's status codes about this occupant
    std::string realAddress;               // the occupant's own address, when the room shows it
    std::vector<std::string> errors;       // type "error": the error's conditions
};

// A message that arrived, as the link read it.
struct RoomMessage {
    std::string from;  // room@domain/nick
    std::string type;  // "groupchat" for the room's own messages
    bool delayed = false;  // marked as delayed: a copy of an older message
    std::optional<std::string> body;
};

// The answer to a ping sent to an occupant, as the link read it.
struct RoomPingAnswer {
    std::string from;                 // room@domain/nick
    std::string type;                 // "result" or "error"
    std::vector<std::string> errors;  // type "error": the error's conditions
};

// What the room needs sent on the link.
enum class RoomRequest {
    Enter,         // presence to occupantAddress(), asking for no history
    Leave,         // unavailable presence to occupantAddress()
    ConfigureNew,  // the first configuration of a room this entry made (open to all); its answer goes to onConfigured
};

class MatchRoom {
public:
    explicit MatchRoom(std::function<void(RoomRequest)> send) : send_(std::move(send)) {}

    // The link under the room.
    void connecting();                      // a new link is being made; nothing of the old one remains
    void up();                              // that link is logged in
    void down(const std::string& reason);  // the link is gone (told once, if it was there)
    void reset();                           // back to offline without a word (the link was let go)

    // `roomAddress` is room@domain. With mayCreate false an entry that makes
    // the room is undone and refused as NoSuchRoom.
    void join(const std::string& roomAddress, const std::string& nick, bool mayCreate);
    void leave();

    void onPresence(const RoomPresence& presence);
    void onMessage(const RoomMessage& message);
    void onConfigured(bool ok);  // the answer to ConfigureNew
    void onPingAnswer(const RoomPingAnswer& answer);

    MatchLinkState state() const { return state_; }
    bool inRoom() const { return state_ == MatchLinkState::InRoom; }
    const std::string& address() const { return address_; }
    std::string occupantAddress() const { return address_ + "/" + nick_; }
    std::vector<MatchEvent> takeEvents();

private:
    void onSelfPresence(bool unavailable, bool created, bool kicked);
    void onJoinError(const std::vector<std::string>& errors);
    void push(MatchEvent e) { events_.push_back(std::move(e)); }
    void forgetRoom();

    std::function<void(RoomRequest)> send_;
    MatchLinkState state_ = MatchLinkState::Offline;
    std::string address_, nick_;
    bool mayCreate_ = false;
    bool joining_ = false;
    bool configuringNewRoom_ = false;
    std::set<std::string> occupants_;  // the others in the room, by nick
    std::vector<MatchEvent> events_;
};

}  // namespace engine

#pragma once
// Messaging between the two devices of a match, behind the engine's own
// interface: a server, a room per match, short text bodies. The desktop
// implementation speaks XMPP through libstrophe; a browser one can put a
// WebSocket behind the same calls. Everything is asynchronous: calls queue
// work, poll() (once per frame, never blocking) advances it, and what
// happened comes back as events in the order it happened.
#include <memory>
#include <string>
#include <vector>

#include "engine/match/MatchServerAddress.h"

namespace engine {

enum class MatchLinkState { Offline, Connecting, Online, InRoom };

enum class MatchEventKind {
    Connected,     // logged in to the server
    Disconnected,  // the link is gone (detail says why); every room is left
    Joined,        // in the room; `created` tells whether this join made it
    JoinRefused,   // the room refused us; `refusal` says why
    PeerJoined,    // another occupant arrived (nick, realAddress when visible)
    PeerLeft,      // another occupant left or was removed
    Message,       // a room message from `nick` (never one of our own)
    Kicked,        // we were removed from the room
    PeerAnswered,  // `nick` answered our ping: its device is there
};

enum class JoinRefusal { None, NoSuchRoom, Full, NickInUse, Other };

struct MatchEvent {
    MatchEventKind kind{};
    std::string nick;         // the occupant concerned (Message, Peer*)
    std::string body;         // Message: its body; Disconnected, JoinRefused: the reason in words
    std::string realAddress;  // PeerJoined: the occupant's own address, when the room shows it to us
    bool created = false;     // Joined: the room did not exist and was made by this join
    JoinRefusal refusal = JoinRefusal::None;
};

// How a room is kept while it is used.
struct RoomRules {
    bool membersOnly = false;  // only the room's owners and members may enter
};

class MatchTransport {
public:
    virtual ~MatchTransport() = default;
    // Logs in anonymously to `server`. A server that is not on this machine
    // is reached only over a verified TLS link.
    virtual void connect(const MatchServerAddress& server) = 0;
    virtual void disconnect() = 0;
    // Enters room `room` under `nick`. With mayCreate false a room that does
    // not exist yet is not kept: the join is refused with NoSuchRoom.
    virtual void join(const std::string& room, const std::string& nick, bool mayCreate) = 0;
    virtual void leave() = 0;
    // Owner operations on the room we are in.
    virtual void setRules(const RoomRules& rules) = 0;
    virtual void makeOwner(const std::string& realAddress) = 0;
    virtual void removeOccupant(const std::string& nick, const std::string& reason) = 0;
    // Asks the device of occupant `nick` whether it is still there (an XMPP
    // ping through the room). A sign of life comes back as PeerAnswered;
    // silence is all a dead connection gives, so the caller keeps the time.
    virtual void pingOccupant(const std::string& nick) = 0;
    // Sends a message to everyone in the room.
    virtual void send(const std::string& body) = 0;
    // Advances the link without waiting. Once per frame.
    virtual void poll() = 0;
    // The events since the last call, oldest first.
    virtual std::vector<MatchEvent> takeEvents() = 0;
    virtual MatchLinkState state() const = 0;
};

// The XMPP implementation (libstrophe); on a build without it, nullptr.
std::unique_ptr<MatchTransport> makeXmppMatchTransport();

}  // namespace engine

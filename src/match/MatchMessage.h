#pragma once
// The messages of a match between two devices, one JSON object per room
// message. Every message names the protocol version, its kind, the seat it
// comes from and, when it changes the match, its sequence number (1, 2, ...
// per sender). Nothing is used before it has passed read(): size, JSON,
// kinds and ranges of every field; what fails is refused with a reason.
//
// Piles are named as the sender sees its table: hand1, waste1, reserve1 are
// the sender's own, hand2 ... the other player's; a card's owner is 1 for the
// sender's deck, 2 for the other's. The receiver turns them round.
#include <cstdint>
#include <optional>
#include <string>

namespace match {

inline constexpr int kProtocolVersion = 1;
inline constexpr int kRulesVersion = 1;
inline constexpr std::size_t kMostMessageBytes = 512;

enum class Seat { Host, Guest };
const char* seatName(Seat s);
Seat otherSeat(Seat s);

enum class Kind {
    Hello,     // on every entry to the room: who I am, what I have received
    Deal,      // the host's seed and rules version (seq 1 of the host)
    Move,      // a card from one pile to another
    Pass,      // the pass button
    Turn,      // the turn ends after the hand card was laid on the own waste
    Call,      // a fault call on the other's move `on`
    CallTaken, // the called player's device checked the call (`on`)
    CallVoid,  // the call came after another action of the called player
    Close,     // the called player closed the fault panel
    Leave,     // the sender left the match
};
const char* kindName(Kind k);

struct CardId {
    int owner = 1;  // 1: the sender's deck, 2: the other's
    int suit = 0;   // 0..3
    int value = 0;  // 0..12
};

struct MatchMessage {
    Kind kind = Kind::Hello;
    Seat from = Seat::Host;
    int64_t seq = 0;        // 0 for a hello
    // Hello
    std::string name;       // filtered display name, may be empty
    int64_t received = 0;   // the last sequence number received from the other
    std::string matchId;    // the match this device plays (empty before the deal)
    // Deal
    int64_t seed = 0;       // 0 .. 2^53
    int rules = kRulesVersion;
    // Move
    CardId card;
    std::string source, destination;
    // Move, Pass, Turn, Close: the table after the action, as its hash
    std::string table;
    // Call, CallTaken, CallVoid: the sequence number of the move called
    int64_t on = 0;
};

// The message as it is sent.
std::string write(const MatchMessage& m);

// The message `body` says, or why it is refused.
struct ReadResult {
    std::optional<MatchMessage> message;
    std::string refusal;
};
ReadResult read(const std::string& body);

// A pile name of the table, as messages carry them.
bool isPileName(const std::string& name);

}  // namespace match

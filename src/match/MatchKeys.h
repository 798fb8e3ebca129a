#pragma once
// The store keys of a match between two devices. None of them is a key of
// the solo game or the local duel: a match lives beside them.
namespace match::keys {

inline constexpr const char* kServer = "MatchServer";        // HOST[:PORT][/DOMAIN], the server setting
inline constexpr const char* kName = "MatchName";            // the display name this player chose
inline constexpr const char* kActive = "MatchActive";        // 1 while a match is open on this device
inline constexpr const char* kCode = "MatchCode";            // its join code
inline constexpr const char* kSeat = "MatchSeat";            // "host" or "guest"
inline constexpr const char* kId = "MatchId";                // the host's id of the match
inline constexpr const char* kSeed = "MatchSeed";            // the deal's seed, as decimal text
inline constexpr const char* kSent = "MatchSent";            // every message sent, a JSON array, for replays
inline constexpr const char* kReceived = "MatchReceived";    // the last sequence number taken from the other
inline constexpr const char* kPeerName = "MatchPeerName";    // the other player's display name

// The table of a match is saved in a record slot of its own.
inline constexpr int kTableSlot = 2;

}  // namespace match::keys

#pragma once
// The code a host shares so a friend can join the match: six characters from
// an alphabet without look-alikes (no 0/O, 1/I/L), about 29.7 bits, drawn
// from the system's random source. The code names the match's room.
#include <optional>
#include <string>

namespace match {

inline constexpr const char* kJoinCodeAlphabet = "23456789ABCDEFGHJKMNPQRSTUVWXYZ";
inline constexpr std::size_t kJoinCodeLength = 6;

std::string newJoinCode();

// A typed code as the room's name: letters in either case, spaces and dashes
// between them ignored. nullopt when it is not six characters of the alphabet.
std::optional<std::string> readJoinCode(const std::string& typed);

// The room a code names (lower case, as XMPP room names are compared).
std::string roomOf(const std::string& code);

}  // namespace match

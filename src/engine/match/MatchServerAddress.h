#pragma once
// Where the match server is: the host to connect to, its port, and the XMPP
// domain the accounts and rooms live under. Written as HOST[:PORT][/DOMAIN]
// (the domain is the host when left out, rooms live at rooms.DOMAIN).
#include <optional>
#include <string>

namespace engine {

struct MatchServerAddress {
    std::string host;
    int port = 5222;
    std::string domain;

    std::string roomDomain() const { return "rooms." + domain; }
    // A server on this machine may be reached without TLS (the tests' own).
    bool isLoopback() const;
    std::string text() const;
};

inline constexpr const char* kDefaultMatchServer = "play.orvenne.com";

// Parses HOST[:PORT][/DOMAIN]; nullopt for anything else (empty parts, a port
// outside 1..65535, characters a host name cannot have).
std::optional<MatchServerAddress> parseMatchServer(const std::string& text);

}  // namespace engine

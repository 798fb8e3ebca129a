/*
 * Reads a match server address from its text form and writes it back; for an address that parsed,
 * text() gives a string that parses to the same three parts.
 */
#include "engine/match/MatchServerAddress.h"

#include <cctype>

namespace engine {

namespace {

bool isHostName(const std::string& s) {
    if (s.empty() || s.size() > 253 || s.front() == '.' || s.front() == '-') return false;
    for (unsigned char ch : s)
        if (!std::isalnum(ch) && ch != '.' && ch != '-') return false;
    return true;
}

}  // namespace

bool MatchServerAddress::isLoopback() const {
    return host == "localhost" || host.rfind("127.", 0) == 0 || host == "::1";
}

std::string MatchServerAddress::text() const {
    std::string s = host + ":" + std::to_string(port);
    if (domain != host) s += "/" + domain;
    return s;
}

std::optional<MatchServerAddress> parseMatchServer(const std::string& text) {
    MatchServerAddress a;
    std::string rest = text;
    // The domain is cut off first, so what follows the colon is the port alone: "h:5223/d" leaves
    // "h:5223", then host "h".
    if (auto slash = rest.find('/'); slash != std::string::npos) {
        a.domain = rest.substr(slash + 1);
        rest.resize(slash);
        if (!isHostName(a.domain)) return std::nullopt;
    }
    if (auto colon = rest.find(':'); colon != std::string::npos) {
        std::string port = rest.substr(colon + 1);
        rest.resize(colon);
        // Five digits at most keep std::stoi from overflowing; 99999 still gets through here and
        // fails the range check below.
        if (port.empty() || port.size() > 5) return std::nullopt;
        for (char ch : port)
            if (!std::isdigit(static_cast<unsigned char>(ch))) return std::nullopt;
        a.port = std::stoi(port);
        if (a.port < 1 || a.port > 65535) return std::nullopt;
    }
    if (!isHostName(rest)) return std::nullopt;
    a.host = rest;
    if (a.domain.empty()) a.domain = a.host;
    return a;
}

}  // namespace engine

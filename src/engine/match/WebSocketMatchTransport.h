#pragma once
// MatchTransport for the browser build: XMPP over WebSocket (RFC 7395)
// through strophe.js, the page's half in web/match-socket.js. The browser runs
// the socket between frames; what arrived waits there until poll() takes it,
// so events reach the game on its own thread, as with the desktop's libstrophe.
// The room rules (joining, who is there, refusals) are the desktop transport's
// own: both feed an engine::MatchRoom.
//
// The server's address is HOST[:PORT][/DOMAIN] as on the desktop; the port is
// the server's HTTP(S) port and the socket lives at /xmpp-websocket. Plain ws
// is used only to a loopback address; any other server is reached over wss
// (the browser verifies its certificate), on 443 when no port is given.
#ifdef __EMSCRIPTEN__

#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/match/MatchRoom.h"
#include "engine/match/MatchTransport.h"

namespace engine {

class WebSocketMatchTransport final : public MatchTransport {
public:
    WebSocketMatchTransport();
    ~WebSocketMatchTransport() override;
    WebSocketMatchTransport(const WebSocketMatchTransport&) = delete;
    WebSocketMatchTransport& operator=(const WebSocketMatchTransport&) = delete;

    void connect(const MatchServerAddress& server) override;
    void disconnect() override;
    void join(const std::string& room, const std::string& nick, bool mayCreate) override;
    void leave() override;
    void setRules(const RoomRules& rules) override;
    void makeOwner(const std::string& realAddress) override;
    void removeOccupant(const std::string& nick, const std::string& reason) override;
    void pingOccupant(const std::string& nick) override;
    void send(const std::string& body) override;
    void poll() override;
    std::vector<MatchEvent> takeEvents() override;
    MatchLinkState state() const override { return room_.state(); }

    // The socket's address for a server (ws only to loopback).
    static std::string socketUrl(const MatchServerAddress& server);

private:
    void onRecord(const nlohmann::json& record);
    void onRoomRequest(RoomRequest request);

    int link_;  // this transport's link on the page's side
    MatchServerAddress server_;
    MatchRoom room_{[this](RoomRequest r) { onRoomRequest(r); }};
};

std::unique_ptr<MatchTransport> makeWebSocketMatchTransport();

}  // namespace engine

#endif

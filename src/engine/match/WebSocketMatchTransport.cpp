#include "engine/match/WebSocketMatchTransport.h"

#ifdef __EMSCRIPTEN__

#include <emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/Log.h"

namespace engine {

namespace {

EM_JS(int, socketOpen, (), { return Module.quandelXmpp.open(); });
EM_JS(void, socketClose, (int link), { Module.quandelXmpp.close(link); });
EM_JS(void, socketConnect, (int link, const char* url, const char* domain),
      { Module.quandelXmpp.connect(link, UTF8ToString(url), UTF8ToString(domain)); });
EM_JS(void, socketDisconnect, (int link), { Module.quandelXmpp.disconnect(link); });
EM_JS(void, socketPresence, (int link, const char* to, const char* type),
      { Module.quandelXmpp.presence(link, UTF8ToString(to), UTF8ToString(type)); });
EM_JS(void, socketConfigure, (int link, const char* to, int membersOnly, int tellAnswer),
      { Module.quandelXmpp.configure(link, UTF8ToString(to), !!membersOnly, !!tellAnswer); });
EM_JS(void, socketAdmin, (int link, const char* to, const char* key, const char* value, const char* what,
                          const char* level, const char* reason), {
    Module.quandelXmpp.admin(link, UTF8ToString(to), UTF8ToString(key), UTF8ToString(value), UTF8ToString(what),
                             UTF8ToString(level), UTF8ToString(reason));
});
EM_JS(void, socketMessage, (int link, const char* to, const char* body),
      { Module.quandelXmpp.message(link, UTF8ToString(to), UTF8ToString(body)); });
EM_JS(int, socketPendingBytes, (int link), {
    var text = Module.quandelXmpp.take(link);
    Module.quandelXmppTaken = text;
    return text ? lengthBytesUTF8(text) + 1 : 0;
});
EM_JS(void, socketCopyPending, (char* out, int capacity), {
    stringToUTF8(Module.quandelXmppTaken, out, capacity);
    Module.quandelXmppTaken = "";
});

std::string resourceOf(const std::string& jid) {
    auto slash = jid.find('/');
    return slash == std::string::npos ? "" : jid.substr(slash + 1);
}

std::string bareOf(const std::string& jid) { return jid.substr(0, jid.find('/')); }

bool listHas(const nlohmann::json& list, const char* value) {
    return list.is_array() && std::find(list.begin(), list.end(), value) != list.end();
}

std::string text(const nlohmann::json& record, const char* key) {
    auto it = record.find(key);
    return it != record.end() && it->is_string() ? it->get<std::string>() : "";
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

std::unique_ptr<MatchTransport> makeWebSocketMatchTransport() { return std::make_unique<WebSocketMatchTransport>(); }

WebSocketMatchTransport::WebSocketMatchTransport() : link_(socketOpen()) {}

WebSocketMatchTransport::~WebSocketMatchTransport() { socketClose(link_); }

std::string WebSocketMatchTransport::socketUrl(const MatchServerAddress& server) {
    bool plain = server.isLoopback();
    // The desktop's default XMPP port means "no port given" here: a public
    // server's socket is on the HTTPS port.
    int port = !plain && server.port == 5222 ? 443 : server.port;
    return std::string(plain ? "ws://" : "wss://") + server.host + ":" + std::to_string(port) + "/xmpp-websocket";
}

void WebSocketMatchTransport::connect(const MatchServerAddress& server) {
    socketClose(link_);
    link_ = socketOpen();
    server_ = server;
    joining_ = false;
    configuringNewRoom_ = false;
    occupants_.clear();
    state_ = MatchLinkState::Connecting;
    std::string url = socketUrl(server);
    logTrace("match socket: connecting to " + url);
    socketConnect(link_, url.c_str(), server.domain.c_str());
}

void WebSocketMatchTransport::disconnect() {
    if (state_ != MatchLinkState::Offline) socketDisconnect(link_);
}

void WebSocketMatchTransport::onDown(const std::string& reason) {
    bool wasUp = state_ != MatchLinkState::Offline;
    state_ = MatchLinkState::Offline;
    joining_ = false;
    configuringNewRoom_ = false;
    occupants_.clear();
    if (wasUp) push(event(MatchEventKind::Disconnected, reason));
}

void WebSocketMatchTransport::sendRoomPresence(const char* type) {
    socketPresence(link_, (roomAddress() + "/" + nick_).c_str(), type);
}

void WebSocketMatchTransport::join(const std::string& room, const std::string& nick, bool mayCreate) {
    if (state_ != MatchLinkState::Online && state_ != MatchLinkState::InRoom) {
        push(event(MatchEventKind::JoinRefused, "not connected", JoinRefusal::Other));
        return;
    }
    room_ = room;
    nick_ = nick;
    mayCreate_ = mayCreate;
    joining_ = true;
    occupants_.clear();
    sendRoomPresence("");
}

void WebSocketMatchTransport::leave() {
    if (state_ != MatchLinkState::InRoom && !joining_) return;
    sendRoomPresence("unavailable");
    state_ = MatchLinkState::Online;
    joining_ = false;
}

void WebSocketMatchTransport::setRules(const RoomRules& rules) {
    if (state_ == MatchLinkState::InRoom) socketConfigure(link_, roomAddress().c_str(), rules.membersOnly, 0);
}

void WebSocketMatchTransport::makeOwner(const std::string& realAddress) {
    if (state_ == MatchLinkState::InRoom)
        socketAdmin(link_, roomAddress().c_str(), "jid", bareOf(realAddress).c_str(), "affiliation", "owner", "");
}

void WebSocketMatchTransport::removeOccupant(const std::string& nick, const std::string& reason) {
    if (state_ == MatchLinkState::InRoom)
        socketAdmin(link_, roomAddress().c_str(), "nick", nick.c_str(), "role", "none", reason.c_str());
}

void WebSocketMatchTransport::send(const std::string& body) {
    if (state_ == MatchLinkState::InRoom) socketMessage(link_, roomAddress().c_str(), body.c_str());
}

void WebSocketMatchTransport::onRoomConfigured(bool ok) {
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

void WebSocketMatchTransport::onPresence(const nlohmann::json& r) {
    std::string from = text(r, "from");
    if (room_.empty() || bareOf(from) != roomAddress()) return;
    std::string nick = resourceOf(from);
    std::string type = text(r, "type");
    if (type == "error") {
        if (joining_) onJoinError(r);
        return;
    }
    bool unavailable = type == "unavailable";
    const nlohmann::json& status = r.contains("status") ? r["status"] : nlohmann::json::array();
    if (listHas(status, "110") || nick == nick_) {
        onSelfPresence(unavailable, listHas(status, "201"), listHas(status, "307") || listHas(status, "321"));
        return;
    }
    // The room tells who is there before it confirms our own entry.
    if (state_ != MatchLinkState::InRoom && !joining_) return;
    if (unavailable) {
        if (occupants_.erase(nick)) push(peerEvent(MatchEventKind::PeerLeft, nick));
        return;
    }
    // A later presence of someone already in (a new affiliation, a status) is no arrival.
    if (!occupants_.insert(nick).second) return;
    push(peerEvent(MatchEventKind::PeerJoined, nick, text(r, "jid")));
}

void WebSocketMatchTransport::onSelfPresence(bool unavailable, bool created, bool kicked) {
    if (unavailable) {
        bool wasIn = state_ == MatchLinkState::InRoom;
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
        socketConfigure(link_, roomAddress().c_str(), 0, 1);
        return;
    }
    push(event(MatchEventKind::Joined));
}

void WebSocketMatchTransport::onJoinError(const nlohmann::json& r) {
    joining_ = false;
    const nlohmann::json& errors = r.contains("errors") ? r["errors"] : nlohmann::json::array();
    MatchEvent e = event(MatchEventKind::JoinRefused);
    if (listHas(errors, "registration-required")) {
        e.refusal = JoinRefusal::Full;
        e.body = "the room admits only its members";
    } else if (listHas(errors, "conflict")) {
        e.refusal = JoinRefusal::NickInUse;
        e.body = "the name is taken in the room";
    } else if (listHas(errors, "item-not-found")) {
        e.refusal = JoinRefusal::NoSuchRoom;
        e.body = "no such room";
    } else {
        e.refusal = JoinRefusal::Other;
        e.body = "the room refused the join";
    }
    push(std::move(e));
}

void WebSocketMatchTransport::onMessage(const nlohmann::json& r) {
    std::string from = text(r, "from");
    if (room_.empty() || state_ != MatchLinkState::InRoom || bareOf(from) != roomAddress()) return;
    if (text(r, "type") != "groupchat") return;
    std::string nick = resourceOf(from);
    // The room sends our own messages back; a delayed copy is not live either.
    if (nick.empty() || nick == nick_ || r.value("delayed", false) || !r.value("hasBody", false)) return;
    MatchEvent e = peerEvent(MatchEventKind::Message, nick);
    e.body = text(r, "body");
    push(std::move(e));
}

void WebSocketMatchTransport::onRecord(const nlohmann::json& r) {
    std::string kind = text(r, "kind");
    if (kind == "up") {
        if (state_ != MatchLinkState::Connecting) return;
        state_ = MatchLinkState::Online;
        push(event(MatchEventKind::Connected));
    } else if (kind == "down") {
        onDown(text(r, "reason"));
    } else if (kind == "presence") {
        onPresence(r);
    } else if (kind == "message") {
        onMessage(r);
    } else if (kind == "configured") {
        onRoomConfigured(r.value("ok", false));
    }
}

void WebSocketMatchTransport::poll() {
    int bytes = socketPendingBytes(link_);
    if (bytes <= 0) return;
    std::string buffer(static_cast<std::size_t>(bytes), '\0');
    socketCopyPending(buffer.data(), bytes);
    buffer.resize(static_cast<std::size_t>(bytes - 1));
    nlohmann::json records = nlohmann::json::parse(buffer, nullptr, false);
    if (!records.is_array()) {
        logWarning("match socket: unreadable records from the page");
        return;
    }
    for (const nlohmann::json& r : records)
        if (r.is_object()) onRecord(r);
}

std::vector<MatchEvent> WebSocketMatchTransport::takeEvents() {
    std::vector<MatchEvent> out(std::make_move_iterator(events_.begin()), std::make_move_iterator(events_.end()));
    events_.clear();
    return out;
}

}  // namespace engine

#endif

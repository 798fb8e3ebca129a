/*
 * Carries a match's room traffic between the engine and Module.quandelXmpp, the page object that
 * holds the socket. Calls go out through small EM_JS bridges that name their link by number. What
 * arrives waits on the page as JSON until poll() fetches it, and onRecord() hands each record to
 * room_. MatchRoom keeps the link and room state; when it wants to enter, leave or configure, it
 * calls back through onRoomRequest(). connect() has to come before join(), because the room's
 * address is built from the stored server.
 */
#include "engine/match/WebSocketMatchTransport.h"

#ifdef __EMSCRIPTEN__

#include <emscripten.h>

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/Log.h"

namespace engine {

namespace {

// The number returned here is the handle that the other link calls pass back.
EM_JS(int, socketOpen, (), { return Module.quandelXmpp.open(); });
EM_JS(void, socketClose, (int link), { Module.quandelXmpp.close(link); });
EM_JS(void, socketConnect, (int link, const char* url, const char* domain),
      { Module.quandelXmpp.connect(link, UTF8ToString(url), UTF8ToString(domain)); });
EM_JS(void, socketDisconnect, (int link), { Module.quandelXmpp.disconnect(link); });
EM_JS(void, socketPresence, (int link, const char* to, const char* type),
      { Module.quandelXmpp.presence(link, UTF8ToString(to), UTF8ToString(type)); });
// The flags cross as numbers, so !! turns 0 and 1 into real booleans for the page.
EM_JS(void, socketConfigure, (int link, const char* to, int membersOnly, int tellAnswer),
      { Module.quandelXmpp.configure(link, UTF8ToString(to), !!membersOnly, !!tellAnswer); });
// `key` and `value` pick the person, `what` and `level` say what changes: "nick", "Ann", "role",
// "none" takes Ann out of the room.
EM_JS(void, socketAdmin, (int link, const char* to, const char* key, const char* value, const char* what,
                          const char* level, const char* reason), {
    Module.quandelXmpp.admin(link, UTF8ToString(to), UTF8ToString(key), UTF8ToString(value), UTF8ToString(what),
                             UTF8ToString(level), UTF8ToString(reason));
});
EM_JS(void, socketPing, (int link, const char* to), { Module.quandelXmpp.ping(link, UTF8ToString(to)); });
EM_JS(void, socketMessage, (int link, const char* to, const char* body),
      { Module.quandelXmpp.message(link, UTF8ToString(to), UTF8ToString(body)); });
// First half of a read: takes the waiting text, parks it in Module.quandelXmppTaken and returns
// its UTF-8 size plus one for the terminator, or 0 for no text. A lone "é" is one JavaScript
// character but two bytes, so it gives 3.
EM_JS(int, socketPendingBytes, (int link), {
    var text = Module.quandelXmpp.take(link);
    Module.quandelXmppTaken = text;
    return text ? lengthBytesUTF8(text) + 1 : 0;
});
// Second half: must follow socketPendingBytes() directly, since the parking slot is shared by all
// links and another take would overwrite it.
EM_JS(void, socketCopyPending, (char* out, int capacity), {
    stringToUTF8(Module.quandelXmppTaken, out, capacity);
    Module.quandelXmppTaken = "";
});

std::string bareOf(const std::string& jid) { return jid.substr(0, jid.find('/')); }

// A missing key and a value of another type both give "", so get() is not reached with a type it
// would throw on.
std::string text(const nlohmann::json& record, const char* key) {
    auto it = record.find(key);
    return it != record.end() && it->is_string() ? it->get<std::string>() : "";
}

// The strings of a list in the record; anything else in it is passed over.
std::vector<std::string> texts(const nlohmann::json& record, const char* key) {
    std::vector<std::string> out;
    auto it = record.find(key);
    if (it == record.end() || !it->is_array()) return out;
    for (const nlohmann::json& v : *it)
        if (v.is_string()) out.push_back(v.get<std::string>());
    return out;
}

RoomPresence presenceRecord(const nlohmann::json& r) {
    return {.from = text(r, "from"), .type = text(r, "type"), .statusCodes = texts(r, "status"),
            .realAddress = text(r, "jid"), .errors = texts(r, "errors")};
}

// The body is set only when the page reports one, which keeps an empty body apart from no body at
// the page's end.
RoomMessage messageRecord(const nlohmann::json& r) {
    RoomMessage m;
    m.from = text(r, "from");
    m.type = text(r, "type");
    m.delayed = r.value("delayed", false);
    if (r.value("hasBody", false)) m.body = text(r, "body");
    return m;
}

}  // namespace

std::unique_ptr<MatchTransport> makeWebSocketMatchTransport() { return std::make_unique<WebSocketMatchTransport>(); }

// A link exists from construction on, so connect() and the destructor have one to close.
WebSocketMatchTransport::WebSocketMatchTransport() : link_(socketOpen()) {}

WebSocketMatchTransport::~WebSocketMatchTransport() { socketClose(link_); }

std::string WebSocketMatchTransport::socketUrl(const MatchServerAddress& server) {
    bool plain = server.isLoopback();
    // The desktop's default XMPP port means "no port given" here: a public
    // server's socket is on the HTTPS port.
    int port = !plain && server.port == 5222 ? 443 : server.port;
    return std::string(plain ? "ws://" : "wss://") + server.host + ":" + std::to_string(port) + "/xmpp-websocket";
}

// Each connect takes a fresh link, and poll() reads only link_, so records left on the old one
// cannot reach the new connection's room state.
void WebSocketMatchTransport::connect(const MatchServerAddress& server) {
    socketClose(link_);
    link_ = socketOpen();
    server_ = server;
    room_.connecting();
    std::string url = socketUrl(server);
    logTrace("match socket: connecting to " + url);
    socketConnect(link_, url.c_str(), server.domain.c_str());
}

void WebSocketMatchTransport::disconnect() {
    if (room_.state() != MatchLinkState::Offline) socketDisconnect(link_);
}

void WebSocketMatchTransport::join(const std::string& room, const std::string& nick, bool mayCreate) {
    room_.join(room + "@" + server_.roomDomain(), nick, mayCreate);
}

void WebSocketMatchTransport::leave() { room_.leave(); }

// Configuration is addressed to the room itself, presence to this player's place in it. An empty
// type means entering. The last argument asks for the answer, which comes back as a "configured"
// record.
void WebSocketMatchTransport::onRoomRequest(RoomRequest request) {
    const std::string to = request == RoomRequest::ConfigureNew ? room_.address() : room_.occupantAddress();
    switch (request) {
    case RoomRequest::Enter: socketPresence(link_, to.c_str(), ""); break;
    case RoomRequest::Leave: socketPresence(link_, to.c_str(), "unavailable"); break;
    case RoomRequest::ConfigureNew: socketConfigure(link_, to.c_str(), 0, 1); break;
    }
}

// The final 0 asks for no answer, unlike the configuration of a new room.
void WebSocketMatchTransport::setRules(const RoomRules& rules) {
    if (room_.inRoom()) socketConfigure(link_, room_.address().c_str(), rules.membersOnly, 0);
}

// Ownership goes to the bare address: "a@b/c" is cut to "a@b".
void WebSocketMatchTransport::makeOwner(const std::string& realAddress) {
    if (room_.inRoom())
        socketAdmin(link_, room_.address().c_str(), "jid", bareOf(realAddress).c_str(), "affiliation", "owner", "");
}

void WebSocketMatchTransport::removeOccupant(const std::string& nick, const std::string& reason) {
    if (room_.inRoom())
        socketAdmin(link_, room_.address().c_str(), "nick", nick.c_str(), "role", "none", reason.c_str());
}

// The answer comes back later as a "pong" record.
void WebSocketMatchTransport::pingOccupant(const std::string& nick) {
    if (room_.inRoom()) socketPing(link_, (room_.address() + "/" + nick).c_str());
}

void WebSocketMatchTransport::send(const std::string& body) {
    if (room_.inRoom()) socketMessage(link_, room_.address().c_str(), body.c_str());
}

// A record of an unknown kind is ignored.
void WebSocketMatchTransport::onRecord(const nlohmann::json& r) {
    std::string kind = text(r, "kind");
    if (kind == "up") {
        room_.up();
    } else if (kind == "down") {
        room_.down(text(r, "reason"));
    } else if (kind == "presence") {
        room_.onPresence(presenceRecord(r));
    } else if (kind == "message") {
        room_.onMessage(messageRecord(r));
    } else if (kind == "configured") {
        room_.onConfigured(r.value("ok", false));
    } else if (kind == "pong") {
        room_.onPingAnswer({.from = text(r, "from"), .type = text(r, "type"), .errors = texts(r, "errors")});
    }
}

void WebSocketMatchTransport::poll() {
    int bytes = socketPendingBytes(link_);
    if (bytes <= 0) return;
    // The buffer has room for the terminator that the copy writes; the resize drops it again.
    // Twenty bytes of text are reported as 21, and the string ends at 20.
    std::string buffer(static_cast<std::size_t>(bytes), '\0');
    socketCopyPending(buffer.data(), bytes);
    buffer.resize(static_cast<std::size_t>(bytes - 1));
    // With exceptions off, broken JSON yields a discarded value. That is not an array, so the
    // check below catches it as well.
    nlohmann::json records = nlohmann::json::parse(buffer, nullptr, false);
    if (!records.is_array()) {
        logWarning("match socket: unreadable records from the page");
        return;
    }
    for (const nlohmann::json& r : records)
        if (r.is_object()) onRecord(r);
}

std::vector<MatchEvent> WebSocketMatchTransport::takeEvents() { return room_.takeEvents(); }

}  // namespace engine

#endif

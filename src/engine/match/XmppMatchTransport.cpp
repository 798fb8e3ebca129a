#include "engine/match/XmppMatchTransport.h"

#include <map>

#include "engine/Log.h"

namespace engine {

namespace {

constexpr const char* kMucNs = "http://jabber.org/protocol/muc";
constexpr const char* kMucUserNs = "http://jabber.org/protocol/muc#user";
constexpr const char* kMucOwnerNs = "http://jabber.org/protocol/muc#owner";
constexpr const char* kMucAdminNs = "http://jabber.org/protocol/muc#admin";
constexpr const char* kDataNs = "jabber:x:data";

// libstrophe's own log lines go to the trace: what a developer needs when a
// connection misbehaves, and nothing a player must see. A certificate that
// fails verification is told only there (the failure callback is not always
// called), so that line is kept as the reason of the disconnection.
void libraryLog(void* self, xmpp_log_level_t level, const char* area, const char* msg) {
    std::string line = msg ? msg : "";
    if (std::string(area ? area : "") == "tls" && line.rfind("Certificate verification FAILED", 0) == 0)
        static_cast<XmppMatchTransport*>(self)->onCertificateRefused(line.c_str());
    if (level >= XMPP_LEVEL_WARN) logTrace(std::string("xmpp ") + (area ? area : "") + ": " + line);
}

// The certificate callback carries no user pointer: the transport is found by
// its connection.
std::map<const xmpp_conn_t*, XmppMatchTransport*>& transports() {
    static std::map<const xmpp_conn_t*, XmppMatchTransport*> m;
    return m;
}

int refuseCertificate(const xmpp_tlscert_t* cert, const char* const why) {
    auto it = transports().find(xmpp_tlscert_get_conn(cert));
    if (it != transports().end()) it->second->onCertificateRefused(why);
    return 0;
}

void onConnectionEvent(xmpp_conn_t*, xmpp_conn_event_t status, int error, xmpp_stream_error_t* se, void* self) {
    static_cast<XmppMatchTransport*>(self)->onConnection(status, error, se);
}
int onPresenceStanza(xmpp_conn_t*, xmpp_stanza_t* st, void* self) {
    static_cast<XmppMatchTransport*>(self)->onPresence(st);
    return 1;
}
int onMessageStanza(xmpp_conn_t*, xmpp_stanza_t* st, void* self) {
    static_cast<XmppMatchTransport*>(self)->onMessage(st);
    return 1;
}

std::string attr(xmpp_stanza_t* st, const char* name) {
    const char* v = st ? xmpp_stanza_get_attribute(st, name) : nullptr;
    return v ? v : "";
}

std::string resourceOf(const std::string& jid) {
    auto slash = jid.find('/');
    return slash == std::string::npos ? "" : jid.substr(slash + 1);
}

std::string bareOf(const std::string& jid) { return jid.substr(0, jid.find('/')); }

bool hasStatus(xmpp_stanza_t* x, const char* code) {
    for (xmpp_stanza_t* c = x ? xmpp_stanza_get_children(x) : nullptr; c; c = xmpp_stanza_get_next(c)) {
        const char* name = xmpp_stanza_get_name(c);
        if (name && std::string(name) == "status" && attr(c, "code") == code) return true;
    }
    return false;
}

xmpp_stanza_t* child(xmpp_ctx_t* ctx, xmpp_stanza_t* parent, const char* name, const char* ns = nullptr) {
    xmpp_stanza_t* c = xmpp_stanza_new(ctx);
    xmpp_stanza_set_name(c, name);
    if (ns) xmpp_stanza_set_ns(c, ns);
    xmpp_stanza_add_child(parent, c);
    xmpp_stanza_release(c);
    return c;
}

void addField(xmpp_ctx_t* ctx, xmpp_stanza_t* form, const char* var, const char* value) {
    xmpp_stanza_t* field = child(ctx, form, "field");
    xmpp_stanza_set_attribute(field, "var", var);
    xmpp_stanza_t* v = child(ctx, field, "value");
    xmpp_stanza_t* text = xmpp_stanza_new(ctx);
    xmpp_stanza_set_text(text, value);
    xmpp_stanza_add_child(v, text);
    xmpp_stanza_release(text);
}

std::string disconnectReason(int error, xmpp_stream_error_t* se, const std::string& certificate) {
    if (!certificate.empty()) return "certificate does not verify: " + certificate;
    if (se && se->text) return std::string("server closed the stream: ") + se->text;
    if (se) return "server closed the stream";
    if (error) return "connection failed (error " + std::to_string(error) + ")";
    return "connection closed";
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

std::unique_ptr<MatchTransport> makeXmppMatchTransport() { return std::make_unique<XmppMatchTransport>(); }

XmppMatchTransport::XmppMatchTransport(std::string library) : library_(std::move(library)) {}

XmppMatchTransport::~XmppMatchTransport() { release(); }

void XmppMatchTransport::release() {
    if (conn_) {
        transports().erase(conn_);
        xmpp_conn_release(conn_);
        conn_ = nullptr;
    }
    if (ctx_) {
        xmpp_ctx_free(ctx_);
        ctx_ = nullptr;
    }
    state_ = MatchLinkState::Offline;
    joining_ = false;
    configuringNewRoom_ = false;
    occupants_.clear();
}

std::string XmppMatchTransport::newId() { return "q" + std::to_string(nextId_++); }

void XmppMatchTransport::connect(const MatchServerAddress& server) {
    release();
    server_ = server;
    certificateRefusal_.clear();
    std::string error;
    if (!strophe_library::open(library_, error)) {
        const std::string why = library_ + " cannot be loaded (" + error + ")";
        logError("match link: " + why + "; no match can connect");
        push(event(MatchEventKind::Disconnected, why));
        return;
    }
    log_ = {libraryLog, this};
    ctx_ = xmpp_ctx_new(nullptr, &log_);
    conn_ = xmpp_conn_new(ctx_);
    transports()[conn_] = this;
    // A domain without a user name asks for an anonymous login.
    xmpp_conn_set_jid(conn_, server.domain.c_str());
    // Stream resumption is left out: after a drop the match itself fills the gap.
    long flags = XMPP_CONN_FLAG_DISABLE_SM;
    if (!server.isLoopback()) flags |= XMPP_CONN_FLAG_MANDATORY_TLS;
    xmpp_conn_set_flags(conn_, flags);
    xmpp_conn_set_certfail_handler(conn_, refuseCertificate);
    xmpp_conn_set_sockopt_callback(conn_, xmpp_sockopt_cb_keepalive);
    state_ = MatchLinkState::Connecting;
    if (xmpp_connect_client(conn_, server.host.c_str(), static_cast<unsigned short>(server.port), onConnectionEvent,
                            this) != XMPP_EOK) {
        release();
        push(event(MatchEventKind::Disconnected, "cannot reach " + server.text()));
    }
}

void XmppMatchTransport::disconnect() {
    if (conn_ && state_ != MatchLinkState::Offline) xmpp_disconnect(conn_);
}

void XmppMatchTransport::onConnection(xmpp_conn_event_t status, int error, xmpp_stream_error_t* se) {
    if (status == XMPP_CONN_CONNECT) {
        state_ = MatchLinkState::Online;
        xmpp_handler_add(conn_, onPresenceStanza, nullptr, "presence", nullptr, this);
        xmpp_handler_add(conn_, onMessageStanza, nullptr, "message", nullptr, this);
        push(event(MatchEventKind::Connected));
        return;
    }
    if (status != XMPP_CONN_DISCONNECT && status != XMPP_CONN_FAIL) return;
    bool wasUp = state_ != MatchLinkState::Offline;
    state_ = MatchLinkState::Offline;
    joining_ = false;
    occupants_.clear();
    if (wasUp) push(event(MatchEventKind::Disconnected, disconnectReason(error, se, certificateRefusal_)));
}

void XmppMatchTransport::sendStanza(xmpp_stanza_t* st) {
    if (conn_ && state_ != MatchLinkState::Offline && state_ != MatchLinkState::Connecting) xmpp_send(conn_, st);
    xmpp_stanza_release(st);
}

void XmppMatchTransport::sendRoomPresence(const char* type) {
    xmpp_stanza_t* p = xmpp_presence_new(ctx_);
    xmpp_stanza_set_to(p, (roomAddress() + "/" + nick_).c_str());
    if (type) {
        xmpp_stanza_set_type(p, type);
    } else {
        // No history: the match replays what the other side missed itself.
        xmpp_stanza_t* x = child(ctx_, p, "x", kMucNs);
        xmpp_stanza_set_attribute(child(ctx_, x, "history"), "maxstanzas", "0");
    }
    sendStanza(p);
}

void XmppMatchTransport::join(const std::string& room, const std::string& nick, bool mayCreate) {
    if (state_ != MatchLinkState::Online && state_ != MatchLinkState::InRoom) {
        push(event(MatchEventKind::JoinRefused, "not connected", JoinRefusal::Other));
        return;
    }
    room_ = room;
    nick_ = nick;
    mayCreate_ = mayCreate;
    joining_ = true;
    occupants_.clear();
    sendRoomPresence(nullptr);
}

void XmppMatchTransport::leave() {
    if (state_ != MatchLinkState::InRoom && !joining_) return;
    sendRoomPresence("unavailable");
    state_ = MatchLinkState::Online;
    joining_ = false;
}

static int onConfigAnswer(xmpp_conn_t*, xmpp_stanza_t* st, void* self) {
    static_cast<XmppMatchTransport*>(self)->onRoomConfigured(attr(st, "type") == "result");
    return 0;
}

void XmppMatchTransport::onRoomConfigured(bool ok) {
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

void XmppMatchTransport::submitRoomConfig(bool membersOnly) {
    std::string id = newId();
    xmpp_stanza_t* iq = xmpp_iq_new(ctx_, "set", id.c_str());
    if (configuringNewRoom_) xmpp_id_handler_add(conn_, onConfigAnswer, id.c_str(), this);
    xmpp_stanza_set_to(iq, roomAddress().c_str());
    xmpp_stanza_t* form = child(ctx_, child(ctx_, iq, "query", kMucOwnerNs), "x", kDataNs);
    xmpp_stanza_set_type(form, "submit");
    addField(ctx_, form, "FORM_TYPE", "http://jabber.org/protocol/muc#roomconfig");
    addField(ctx_, form, "muc#roomconfig_membersonly", membersOnly ? "1" : "0");
    addField(ctx_, form, "muc#roomconfig_persistentroom", "0");
    addField(ctx_, form, "muc#roomconfig_publicroom", "0");
    addField(ctx_, form, "muc#roomconfig_historylength", "0");
    addField(ctx_, form, "muc#roomconfig_whois", "moderators");
    sendStanza(iq);
}

void XmppMatchTransport::setRules(const RoomRules& rules) {
    if (state_ == MatchLinkState::InRoom) submitRoomConfig(rules.membersOnly);
}

void XmppMatchTransport::sendAdminItem(const char* key, const std::string& value, const char* what,
                                       const char* level, const std::string& reason) {
    if (state_ != MatchLinkState::InRoom) return;
    xmpp_stanza_t* iq = xmpp_iq_new(ctx_, "set", newId().c_str());
    xmpp_stanza_set_to(iq, roomAddress().c_str());
    xmpp_stanza_t* item = child(ctx_, child(ctx_, iq, "query", kMucAdminNs), "item");
    xmpp_stanza_set_attribute(item, key, value.c_str());
    xmpp_stanza_set_attribute(item, what, level);
    if (!reason.empty()) {
        xmpp_stanza_t* text = xmpp_stanza_new(ctx_);
        xmpp_stanza_set_text(text, reason.c_str());
        xmpp_stanza_add_child(child(ctx_, item, "reason"), text);
        xmpp_stanza_release(text);
    }
    sendStanza(iq);
}

void XmppMatchTransport::makeOwner(const std::string& realAddress) {
    sendAdminItem("jid", bareOf(realAddress), "affiliation", "owner", "");
}

void XmppMatchTransport::removeOccupant(const std::string& nick, const std::string& reason) {
    sendAdminItem("nick", nick, "role", "none", reason);
}

void XmppMatchTransport::send(const std::string& body) {
    if (state_ != MatchLinkState::InRoom) return;
    xmpp_stanza_t* m = xmpp_message_new(ctx_, "groupchat", roomAddress().c_str(), newId().c_str());
    xmpp_message_set_body(m, body.c_str());
    sendStanza(m);
}

void XmppMatchTransport::onPresence(xmpp_stanza_t* st) {
    std::string from = attr(st, "from");
    if (room_.empty() || bareOf(from) != roomAddress()) return;
    std::string nick = resourceOf(from);
    std::string type = attr(st, "type");
    if (type == "error") {
        if (joining_) onJoinError(st);
        return;
    }
    bool unavailable = type == "unavailable";
    xmpp_stanza_t* x = xmpp_stanza_get_child_by_name_and_ns(st, "x", kMucUserNs);
    if (hasStatus(x, "110") || nick == nick_) {
        onSelfPresence(st, unavailable, hasStatus(x, "201"), hasStatus(x, "307") || hasStatus(x, "321"));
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
    xmpp_stanza_t* item = x ? xmpp_stanza_get_child_by_name(x, "item") : nullptr;
    push(peerEvent(MatchEventKind::PeerJoined, nick, attr(item, "jid")));
}

void XmppMatchTransport::onSelfPresence(xmpp_stanza_t*, bool unavailable, bool created, bool kicked) {
    if (unavailable) {
        bool wasIn = state_ == MatchLinkState::InRoom;
        if (state_ == MatchLinkState::InRoom) state_ = MatchLinkState::Online;
        joining_ = false;
        occupants_.clear();
        if (wasIn && kicked) push(event(MatchEventKind::Kicked));
        return;
    }
    if (!joining_) return;
    joining_ = false;
    if (created && !mayCreate_) {
        // Joining made the room: there was no such match. Leaving it empty
        // destroys it again.
        state_ = MatchLinkState::InRoom;
        leave();
        push(event(MatchEventKind::JoinRefused, "no such room", JoinRefusal::NoSuchRoom));
        return;
    }
    state_ = MatchLinkState::InRoom;
    // A new room stays closed to others until its owner configures it; it
    // counts as joined once the server has taken the configuration.
    if (created) {
        configuringNewRoom_ = true;
        submitRoomConfig(false);
        return;
    }
    push(event(MatchEventKind::Joined));
}

void XmppMatchTransport::onJoinError(xmpp_stanza_t* st) {
    joining_ = false;
    xmpp_stanza_t* error = xmpp_stanza_get_child_by_name(st, "error");
    auto has = [&](const char* condition) { return error && xmpp_stanza_get_child_by_name(error, condition); };
    MatchEvent e = event(MatchEventKind::JoinRefused);
    if (has("registration-required")) {
        e.refusal = JoinRefusal::Full;
        e.body = "the room admits only its members";
    } else if (has("conflict")) {
        e.refusal = JoinRefusal::NickInUse;
        e.body = "the name is taken in the room";
    } else if (has("item-not-found")) {
        e.refusal = JoinRefusal::NoSuchRoom;
        e.body = "no such room";
    } else {
        e.refusal = JoinRefusal::Other;
        e.body = "the room refused the join";
    }
    push(std::move(e));
}

void XmppMatchTransport::onMessage(xmpp_stanza_t* st) {
    std::string from = attr(st, "from");
    if (room_.empty() || state_ != MatchLinkState::InRoom || bareOf(from) != roomAddress()) return;
    if (attr(st, "type") != "groupchat") return;
    std::string nick = resourceOf(from);
    // The room sends our own messages back; history is never asked for, but
    // a delayed copy is not a live message either.
    if (nick.empty() || nick == nick_ || xmpp_stanza_get_child_by_name_and_ns(st, "delay", "urn:xmpp:delay")) return;
    char* body = xmpp_message_get_body(st);
    if (!body) return;
    MatchEvent e = peerEvent(MatchEventKind::Message, nick);
    e.body = body;
    push(std::move(e));
    xmpp_free(ctx_, body);
}

void XmppMatchTransport::poll() {
    if (ctx_) xmpp_run_once(ctx_, 0);
}

std::vector<MatchEvent> XmppMatchTransport::takeEvents() {
    std::vector<MatchEvent> out(std::make_move_iterator(events_.begin()), std::make_move_iterator(events_.end()));
    events_.clear();
    return out;
}

}  // namespace engine

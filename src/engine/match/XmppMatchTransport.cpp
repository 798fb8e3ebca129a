/*
 * Plays a match's chat room over libstrophe. connect() opens the library and builds a context and
 * a connection; after that poll() drives libstrophe, whose callbacks enter through free functions
 * that cast the user pointer back to the transport. Incoming stanzas are reduced to plain records
 * for room_, which keeps the link and room state and asks for outgoing presence and configuration
 * through onRoomRequest(). Stanzas built here leave through sendStanza(), which also gives up the
 * caller's reference. ctx_ and conn_ are null before the first connect and after release().
 */
#include "engine/match/XmppMatchTransport.h"

#include <map>

#include "engine/Log.h"

namespace engine {

namespace {

// These strings are sent or compared exactly as written, so they must match the protocol's
// namespaces to the letter.
constexpr const char* kMucNs = "http://jabber.org/protocol/muc";
constexpr const char* kMucUserNs = "http://jabber.org/protocol/muc#user";
constexpr const char* kMucOwnerNs = "http://jabber.org/protocol/muc#owner";
constexpr const char* kMucAdminNs = "http://jabber.org/protocol/muc#admin";
constexpr const char* kDataNs = "jabber:x:data";
constexpr const char* kPingNs = "urn:xmpp:ping";
constexpr const char* kStanzaErrorNs = "urn:ietf:params:xml:ns:xmpp-stanzas";

// libstrophe's own log lines go to the trace: what a developer needs when a
// connection misbehaves, and nothing a player must see. A certificate that
// fails verification is told only there (the failure callback is not always
// called), so that line is kept as the reason of the disconnection.
void libraryLog(void* self, xmpp_log_level_t level, const char* area, const char* msg) {
    std::string line = msg ? msg : "";
    // rfind with position 0 tests for a prefix. The test stands before the level filter, so the
    // refusal is kept whatever level the line has.
    if (std::string(area ? area : "") == "tls" && line.rfind("Certificate verification FAILED", 0) == 0)
        static_cast<XmppMatchTransport*>(self)->onCertificateRefused(line.c_str());
    if (level >= XMPP_LEVEL_WARN) logTrace(std::string("xmpp ") + (area ? area : "") + ": " + line);
}

// The certificate callback carries no user pointer: the transport is found by
// its connection.
std::map<const xmpp_conn_t*, XmppMatchTransport*>& transports() {
    // connect() adds an entry and release() erases it before letting the connection go, so a
    // lookup does not find a transport that has already released its connection.
    static std::map<const xmpp_conn_t*, XmppMatchTransport*> m;
    return m;
}

// Returning 0 rejects the certificate; the reason is stored first, for disconnectReason() to use
// when the connection ends.
int refuseCertificate(const xmpp_tlscert_t* cert, const char* const why) {
    auto it = transports().find(xmpp_tlscert_get_conn(cert));
    if (it != transports().end()) it->second->onCertificateRefused(why);
    return 0;
}

void onConnectionEvent(xmpp_conn_t*, xmpp_conn_event_t status, int error, xmpp_stream_error_t* se, void* self) {
    static_cast<XmppMatchTransport*>(self)->onConnection(status, error, se);
}
// Returning 1 keeps a handler registered for the next stanza. The handlers added for a single id
// return 0 and are removed after one answer.
int onPresenceStanza(xmpp_conn_t*, xmpp_stanza_t* st, void* self) {
    static_cast<XmppMatchTransport*>(self)->onPresence(st);
    return 1;
}
int onMessageStanza(xmpp_conn_t*, xmpp_stanza_t* st, void* self) {
    static_cast<XmppMatchTransport*>(self)->onMessage(st);
    return 1;
}
int onIqGetStanza(xmpp_conn_t*, xmpp_stanza_t* st, void* self) {
    static_cast<XmppMatchTransport*>(self)->onIqGet(st);
    return 1;
}

// Accepts a null stanza, so callers can pass the result of a failed child lookup. A missing
// attribute and an empty one look the same.
std::string attr(xmpp_stanza_t* st, const char* name) {
    const char* v = st ? xmpp_stanza_get_attribute(st, name) : nullptr;
    return v ? v : "";
}

// Without a slash, find() gives npos and the whole address is kept.
std::string bareOf(const std::string& jid) { return jid.substr(0, jid.find('/')); }

// Text nodes have no name and give "", which lets the loops over an error's children skip them.
std::string nameOf(xmpp_stanza_t* st) {
    const char* name = xmpp_stanza_get_name(st);
    return name ? name : "";
}

// What the room's code needs of a presence: the muc#user status codes and
// item, and an error's conditions.
RoomPresence presenceRecord(xmpp_stanza_t* st) {
    RoomPresence p;
    p.from = attr(st, "from");
    p.type = attr(st, "type");
    // `x` may be absent; the loop then does not run and the address stays empty. An x holding a
    // status with code 110 and an item with jid a@b/c gives the codes {"110"} and the address
    // "a@b/c".
    xmpp_stanza_t* x = xmpp_stanza_get_child_by_name_and_ns(st, "x", kMucUserNs);
    for (xmpp_stanza_t* c = x ? xmpp_stanza_get_children(x) : nullptr; c; c = xmpp_stanza_get_next(c))
        if (nameOf(c) == "status") p.statusCodes.push_back(attr(c, "code"));
    p.realAddress = attr(x ? xmpp_stanza_get_child_by_name(x, "item") : nullptr, "jid");
    xmpp_stanza_t* error = xmpp_stanza_get_child_by_name(st, "error");
    for (xmpp_stanza_t* c = error ? xmpp_stanza_get_children(error) : nullptr; c; c = xmpp_stanza_get_next(c))
        if (!nameOf(c).empty()) p.errors.push_back(nameOf(c));
    return p;
}

// The parent takes its own reference when the child is added, so the one from xmpp_stanza_new is
// released here. The returned pointer is borrowed: it is valid as long as the parent is, and
// callers must not release it.
xmpp_stanza_t* child(xmpp_ctx_t* ctx, xmpp_stanza_t* parent, const char* name, const char* ns = nullptr) {
    xmpp_stanza_t* c = xmpp_stanza_new(ctx);
    xmpp_stanza_set_name(c, name);
    if (ns) xmpp_stanza_set_ns(c, ns);
    xmpp_stanza_add_child(parent, c);
    xmpp_stanza_release(c);
    return c;
}

// Builds a field element with a value element inside; the value itself has to be a separate text
// node below that.
void addField(xmpp_ctx_t* ctx, xmpp_stanza_t* form, const char* var, const char* value) {
    xmpp_stanza_t* field = child(ctx, form, "field");
    xmpp_stanza_set_attribute(field, "var", var);
    xmpp_stanza_t* v = child(ctx, field, "value");
    xmpp_stanza_t* text = xmpp_stanza_new(ctx);
    xmpp_stanza_set_text(text, value);
    xmpp_stanza_add_child(v, text);
    xmpp_stanza_release(text);
}

// Goes from the most specific cause to the least: a refused certificate would otherwise show up as
// a bare error number or a plain close. Error 104 with nothing else known gives "connection failed
// (error 104)".
std::string disconnectReason(int error, xmpp_stream_error_t* se, const std::string& certificate) {
    if (!certificate.empty()) return "certificate does not verify: " + certificate;
    if (se && se->text) return std::string("server closed the stream: ") + se->text;
    if (se) return "server closed the stream";
    if (error) return "connection failed (error " + std::to_string(error) + ")";
    return "connection closed";
}

}  // namespace

std::unique_ptr<MatchTransport> makeXmppMatchTransport() { return std::make_unique<XmppMatchTransport>(); }

XmppMatchTransport::XmppMatchTransport(std::string library) : library_(std::move(library)) {}

XmppMatchTransport::~XmppMatchTransport() { release(); }

// Leaves the map first, then releases the connection, then frees the context the connection was
// made in. The pointers are nulled, so calling it again, as the destructor does after a failed
// connect, frees nothing twice.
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
    room_.reset();
}

// Gives "q1", "q2" and so on. The counter is not reset by a new connect, so ids from an earlier
// connection are not soon repeated.
std::string XmppMatchTransport::newId() { return "q" + std::to_string(nextId_++); }

void XmppMatchTransport::connect(const MatchServerAddress& server) {
    // A connect on a live transport replaces the old connection; the refusal kept from it is
    // cleared too, or it would be given as the reason for a later, unrelated drop.
    release();
    server_ = server;
    certificateRefusal_.clear();
    room_.connecting();
    std::string error;
    if (!strophe_library::open(library_, error)) {
        const std::string why = library_ + " cannot be loaded (" + error + ")";
        logError("match link: " + why + "; no match can connect");
        room_.down(why);
        return;
    }
    // libstrophe keeps the pointer to log_, not a copy, so it is a member and has to outlive ctx_.
    log_ = {libraryLog, this};
    ctx_ = xmpp_ctx_new(nullptr, &log_);
    conn_ = xmpp_conn_new(ctx_);
    // Registered before connecting, so that refuseCertificate() can find this transport during the
    // TLS handshake.
    transports()[conn_] = this;
    // A domain without a user name asks for an anonymous login.
    xmpp_conn_set_jid(conn_, server.domain.c_str());
    // Stream resumption is left out: after a drop the match itself fills the gap.
    long flags = XMPP_CONN_FLAG_DISABLE_SM;
    // With this flag the connection fails when TLS is not available; only a loopback server may be
    // used without it.
    if (!server.isLoopback()) flags |= XMPP_CONN_FLAG_MANDATORY_TLS;
    // Flags have to be set while the connection is still down; libstrophe does not accept them
    // later.
    xmpp_conn_set_flags(conn_, flags);
    xmpp_conn_set_certfail_handler(conn_, refuseCertificate);
    xmpp_conn_set_sockopt_callback(conn_, xmpp_sockopt_cb_keepalive);
    if (xmpp_connect_client(conn_, server.host.c_str(), static_cast<unsigned short>(server.port), onConnectionEvent,
                            this) != XMPP_EOK) {
        room_.down("cannot reach " + server.text());
        release();
    }
}

// Only starts the closing of the stream. room_ goes down when libstrophe reports the end to
// onConnection(), so poll() has to keep running until then.
void XmppMatchTransport::disconnect() {
    if (conn_ && room_.state() != MatchLinkState::Offline) xmpp_disconnect(conn_);
}

void XmppMatchTransport::onConnection(xmpp_conn_event_t status, int error, xmpp_stream_error_t* se) {
    if (status == XMPP_CONN_CONNECT) {
        // The handlers are added before room_.up(), so whatever the room sends from there already
        // has someone to receive the answer. The iq handler takes only type "get"; results and
        // errors are matched by id.
        xmpp_handler_add(conn_, onPresenceStanza, nullptr, "presence", nullptr, this);
        xmpp_handler_add(conn_, onMessageStanza, nullptr, "message", nullptr, this);
        xmpp_handler_add(conn_, onIqGetStanza, nullptr, "iq", "get", this);
        room_.up();
        return;
    }
    if (status == XMPP_CONN_DISCONNECT || status == XMPP_CONN_FAIL)
        room_.down(disconnectReason(error, se, certificateRefusal_));
}

// Takes over the caller's reference and releases it whether or not the stanza goes out. While
// offline or still connecting the stanza is dropped, not queued.
void XmppMatchTransport::sendStanza(xmpp_stanza_t* st) {
    MatchLinkState state = room_.state();
    if (conn_ && state != MatchLinkState::Offline && state != MatchLinkState::Connecting) xmpp_send(conn_, st);
    xmpp_stanza_release(st);
}

// A null type means entering, which is a presence without a type that carries the muc element;
// "unavailable" leaves.
void XmppMatchTransport::sendRoomPresence(const char* type) {
    xmpp_stanza_t* p = xmpp_presence_new(ctx_);
    xmpp_stanza_set_to(p, room_.occupantAddress().c_str());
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
    room_.join(room + "@" + server_.roomDomain(), nick, mayCreate);
}

void XmppMatchTransport::leave() { room_.leave(); }

void XmppMatchTransport::onRoomRequest(RoomRequest request) {
    switch (request) {
    case RoomRequest::Enter: sendRoomPresence(nullptr); break;
    case RoomRequest::Leave: sendRoomPresence("unavailable"); break;
    // A new room starts open to non-members, and room_ is told whether the server accepted the
    // form.
    case RoomRequest::ConfigureNew: submitRoomConfig(false, true); break;
    }
}

// Any type but "result" counts as a refusal.
static int onConfigAnswer(xmpp_conn_t*, xmpp_stanza_t* st, void* self) {
    static_cast<XmppMatchTransport*>(self)->onRoomConfigured(attr(st, "type") == "result");
    return 0;
}

void XmppMatchTransport::submitRoomConfig(bool membersOnly, bool awaitAnswer) {
    std::string id = newId();
    xmpp_stanza_t* iq = xmpp_iq_new(ctx_, "set", id.c_str());
    // The handler is registered before the stanza is sent, so the answer cannot arrive without
    // one. When no answer is awaited, the server's reply matches no handler and is passed over.
    if (awaitAnswer) xmpp_id_handler_add(conn_, onConfigAnswer, id.c_str(), this);
    xmpp_stanza_set_to(iq, room_.address().c_str());
    xmpp_stanza_t* form = child(ctx_, child(ctx_, iq, "query", kMucOwnerNs), "x", kDataNs);
    xmpp_stanza_set_type(form, "submit");
    addField(ctx_, form, "FORM_TYPE", "http://jabber.org/protocol/muc#roomconfig");
    addField(ctx_, form, "muc#roomconfig_membersonly", membersOnly ? "1" : "0");
    // The remaining fields are the same in each form, so a later setRules() changes only the
    // membership rule. Not persistent means the room goes away once the last occupant has left;
    // not public keeps it out of the server's room list; whois limits real addresses to
    // moderators.
    addField(ctx_, form, "muc#roomconfig_persistentroom", "0");
    addField(ctx_, form, "muc#roomconfig_publicroom", "0");
    addField(ctx_, form, "muc#roomconfig_historylength", "0");
    addField(ctx_, form, "muc#roomconfig_whois", "moderators");
    sendStanza(iq);
}

void XmppMatchTransport::setRules(const RoomRules& rules) {
    if (room_.inRoom()) submitRoomConfig(rules.membersOnly, false);
}

// Changes one person's standing. `key` and `value` choose the person, `what` and `level` the
// change: "nick", "Ann", "role", "none" yields an item with nick="Ann" and role="none". The reason
// element is left out when the reason is empty.
void XmppMatchTransport::sendAdminItem(const char* key, const std::string& value, const char* what,
                                       const char* level, const std::string& reason) {
    if (!room_.inRoom()) return;
    // The temporary id string lives until the end of this statement, and libstrophe copies it into
    // the stanza.
    xmpp_stanza_t* iq = xmpp_iq_new(ctx_, "set", newId().c_str());
    xmpp_stanza_set_to(iq, room_.address().c_str());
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
    // An affiliation belongs to the bare address, so the resource is cut off: "a@b/c" becomes
    // "a@b".
    sendAdminItem("jid", bareOf(realAddress), "affiliation", "owner", "");
}

void XmppMatchTransport::removeOccupant(const std::string& nick, const std::string& reason) {
    // The role "none" puts the occupant out of the room but is no ban: it does not by itself stop
    // them from entering again.
    sendAdminItem("nick", nick, "role", "none", reason);
}

static int onPingAnswerStanza(xmpp_conn_t*, xmpp_stanza_t* st, void* self) {
    static_cast<XmppMatchTransport*>(self)->onPingAnswer(st);
    return 0;
}

// The handler is tied to the id and not to a type, so a refusal or an "occupant is gone" error
// reaches onPingAnswer() just as a result does.
void XmppMatchTransport::pingOccupant(const std::string& nick) {
    if (!room_.inRoom()) return;
    std::string id = newId();
    xmpp_stanza_t* iq = xmpp_iq_new(ctx_, "get", id.c_str());
    xmpp_id_handler_add(conn_, onPingAnswerStanza, id.c_str(), this);
    xmpp_stanza_set_to(iq, (room_.address() + "/" + nick).c_str());
    child(ctx_, iq, "ping", kPingNs);
    sendStanza(iq);
}

void XmppMatchTransport::onPingAnswer(xmpp_stanza_t* st) {
    RoomPingAnswer a;
    a.from = attr(st, "from");
    a.type = attr(st, "type");
    xmpp_stanza_t* error = xmpp_stanza_get_child_by_name(st, "error");
    // Collects the names of the error's child elements; for a successful answer there is no error
    // element and the list stays empty.
    for (xmpp_stanza_t* c = error ? xmpp_stanza_get_children(error) : nullptr; c; c = xmpp_stanza_get_next(c))
        if (!nameOf(c).empty()) a.errors.push_back(nameOf(c));
    room_.onPingAnswer(a);
}

// The other player's device asks whether this one is there: it is. Any
// other question is answered as not offered, as every XMPP client must.
void XmppMatchTransport::onIqGet(xmpp_stanza_t* st) {
    const bool ping = xmpp_stanza_get_child_by_name_and_ns(st, "ping", kPingNs) != nullptr;
    // The answer repeats the id of the question, which is how the asker matches the two.
    xmpp_stanza_t* answer = xmpp_iq_new(ctx_, ping ? "result" : "error", attr(st, "id").c_str());
    // A question without a sender came from the server, and an answer without an address goes back
    // there.
    if (std::string from = attr(st, "from"); !from.empty()) xmpp_stanza_set_to(answer, from.c_str());
    if (!ping) {
        xmpp_stanza_t* error = child(ctx_, answer, "error");
        xmpp_stanza_set_attribute(error, "type", "cancel");
        child(ctx_, error, "service-unavailable", kStanzaErrorNs);
    }
    sendStanza(answer);
}

// Addressed to the room rather than to an occupant. The room passes a groupchat message to
// everyone in it, the sender included, so this text also comes back through onMessage().
void XmppMatchTransport::send(const std::string& body) {
    if (!room_.inRoom()) return;
    xmpp_stanza_t* m = xmpp_message_new(ctx_, "groupchat", room_.address().c_str(), newId().c_str());
    xmpp_message_set_body(m, body.c_str());
    sendStanza(m);
}

void XmppMatchTransport::onPresence(xmpp_stanza_t* st) { room_.onPresence(presenceRecord(st)); }

void XmppMatchTransport::onMessage(xmpp_stanza_t* st) {
    RoomMessage m;
    m.from = attr(st, "from");
    m.type = attr(st, "type");
    // A delay element marks a message that was stored and delivered later.
    m.delayed = xmpp_stanza_get_child_by_name_and_ns(st, "delay", "urn:xmpp:delay") != nullptr;
    // The body is a copy allocated by libstrophe, so it is freed with xmpp_free from the same
    // context. Without a body, m.body keeps its default.
    if (char* body = xmpp_message_get_body(st)) {
        m.body = body;
        xmpp_free(ctx_, body);
    }
    room_.onMessage(m);
}

// There is no context before the first connect or after a failed one, and the call then does
// nothing. libstrophe's stanza and connection callbacks run inside this call, on the caller's
// thread.
void XmppMatchTransport::poll() {
    if (ctx_) xmpp_run_once(ctx_, 0);
}

std::vector<MatchEvent> XmppMatchTransport::takeEvents() { return room_.takeEvents(); }

}  // namespace engine

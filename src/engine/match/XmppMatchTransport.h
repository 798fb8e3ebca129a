#pragma once
// MatchTransport over XMPP with libstrophe: anonymous login (SASL ANONYMOUS),
// a multi-user chat room per match. poll() runs libstrophe's event loop once
// with a zero timeout, so it never waits on the network. libstrophe is opened
// at the first connect (StropheLibrary.h); when it cannot be, that connect
// ends in a disconnection that says why.
#include <strophe.h>

#include <string>

#include "engine/match/MatchRoom.h"
#include "engine/match/MatchTransport.h"
#include "engine/match/StropheLibrary.h"

namespace engine {

class XmppMatchTransport final : public MatchTransport {
public:
    // `library`: the libstrophe to open, a soname or a path.
    explicit XmppMatchTransport(std::string library = strophe_library::kDefaultFile);
    ~XmppMatchTransport() override;
    XmppMatchTransport(const XmppMatchTransport&) = delete;
    XmppMatchTransport& operator=(const XmppMatchTransport&) = delete;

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

    // libstrophe's callbacks.
    void onConnection(xmpp_conn_event_t status, int error, xmpp_stream_error_t* streamError);
    void onPresence(xmpp_stanza_t* stanza);
    void onMessage(xmpp_stanza_t* stanza);
    void onIqGet(xmpp_stanza_t* stanza);
    void onPingAnswer(xmpp_stanza_t* stanza);
    void onRoomConfigured(bool ok) { room_.onConfigured(ok); }
    void onCertificateRefused(const char* why) { certificateRefusal_ = why ? why : "certificate refused"; }

private:
    void release();
    void sendStanza(xmpp_stanza_t* stanza);
    void onRoomRequest(RoomRequest request);
    void sendRoomPresence(const char* type);
    void submitRoomConfig(bool membersOnly, bool awaitAnswer);
    void sendAdminItem(const char* attr, const std::string& value, const char* what, const char* level,
                       const std::string& reason);
    std::string newId();

    std::string library_;
    xmpp_ctx_t* ctx_ = nullptr;
    xmpp_conn_t* conn_ = nullptr;
    MatchServerAddress server_;
    MatchRoom room_{[this](RoomRequest r) { onRoomRequest(r); }};
    xmpp_log_t log_{};
    std::string certificateRefusal_;
    unsigned nextId_ = 1;
};

}  // namespace engine

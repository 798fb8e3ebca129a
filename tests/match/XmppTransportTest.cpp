// The XMPP transport against a real Prosody on loopback: rooms made and
// joined, messages both ways, the lock at two, refusals, a lost server.
#include <gtest/gtest.h>

#include <chrono>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <thread>

#include "engine/match/MatchTransport.h"
#include "support/ProsodyServer.h"
#include "support/PumpUntil.h"

namespace {

using engine::MatchEvent;
using engine::MatchEventKind;

// Declared ahead because Client's destructor takes itself off this list, while the list's own
// definition comes after Client.
std::vector<struct Client*>& everyClient();

// One device of a test: a transport and the events it has given so far. Each poll moves the
// transport's new events to the end of seen, so a test can look for an event long after the round
// that brought it.
struct Client {
    std::unique_ptr<engine::MatchTransport> t = engine::makeXmppMatchTransport();
    std::vector<MatchEvent> seen;
    // The list outlives every test, so a client that stayed on it would be polled through a
    // dangling pointer by the next wait.
    ~Client() { std::erase(everyClient(), this); }

    void poll() {
        t->poll();
        for (auto& e : t->takeEvents()) seen.push_back(std::move(e));
    }
    // Gives the oldest event of that kind, or null. The pointer leads into seen, so it holds only
    // until the next poll adds an event or seen is cleared; read what is needed from it before
    // waiting again.
    const MatchEvent* find(MatchEventKind kind) const {
        for (auto& e : seen)
            if (e.kind == kind) return &e;
        return nullptr;
    }
};

// Every client of a test, polled together as each device's frames would.
std::vector<Client*>& everyClient() {
    static std::vector<Client*> all;
    return all;
}

// Polls every client until `done` holds or 10 s pass.
bool pollUntil(std::initializer_list<Client*> clients, const std::function<bool()>& done) {
    // A client is put on the list once, at its first wait, and is polled in every later wait too,
    // named or not. So while connect(guest) waits, a host connected earlier keeps handling its own
    // traffic.
    for (Client* c : clients)
        if (std::find(everyClient().begin(), everyClient().end(), c) == everyClient().end()) everyClient().push_back(c);
    return testsupport::pumpUntil([] { for (Client* c : everyClient()) c->poll(); }, done);
}

// The condition never holds, so the pump runs for the whole of d. It is for waits where no event
// tells that the server is done.
void pollFor(std::chrono::milliseconds d) {
    testsupport::pumpUntil([] { for (Client* c : everyClient()) c->poll(); }, [] { return false; }, d);
}

// Each test gets a server of its own, since gtest builds a new fixture for every test. The clients
// are locals of the test body and so are gone before the server is.
class XmppTransport : public ::testing::Test {
protected:
    testsupport::ProsodyServer server;

    // Forgets the events up to Connected, so what a test finds afterwards belongs to its own
    // steps.
    void connect(Client& c) {
        c.t->connect(server.address());
        ASSERT_TRUE(pollUntil({&c}, [&] { return c.find(MatchEventKind::Connected) != nullptr; }));
        c.seen.clear();
    }
    // Waits for either answer and leaves it to the test to say which one was right. Since seen is
    // not cleared here, a client that already holds a Joined or JoinRefused would return at once
    // without waiting; in these tests each client enters only once.
    void enter(Client& c, const std::string& room, const std::string& nick, bool mayCreate) {
        c.t->join(room, nick, mayCreate);
        ASSERT_TRUE(pollUntil({&c}, [&] { return c.find(MatchEventKind::Joined) || c.find(MatchEventKind::JoinRefused); }));
    }
};

TEST_F(XmppTransport, TwoClientsMeetInARoomAndTalkBothWays) {
    Client host, guest;
    connect(host);
    connect(guest);
    enter(host, "abc234", "host", true);
    ASSERT_NE(host.find(MatchEventKind::Joined), nullptr);
    EXPECT_TRUE(host.find(MatchEventKind::Joined)->created);
    EXPECT_EQ(host.t->state(), engine::MatchLinkState::InRoom);

    enter(guest, "abc234", "guest", false);
    ASSERT_NE(guest.find(MatchEventKind::Joined), nullptr);
    EXPECT_FALSE(guest.find(MatchEventKind::Joined)->created);
    // The guest's own Joined does not show that the host has heard of it, so the host's event gets
    // its own wait.
    ASSERT_TRUE(pollUntil({&host, &guest}, [&] { return host.find(MatchEventKind::PeerJoined) != nullptr; }));
    EXPECT_EQ(host.find(MatchEventKind::PeerJoined)->nick, "guest");
    EXPECT_FALSE(host.find(MatchEventKind::PeerJoined)->realAddress.empty()) << "the owner sees who joined";

    // Bodies arrive whole, markup and all, and the sender never gets its own back.
    const std::string body = R"({"t":"move","x":"<b>&amp;</b> é"})";
    guest.t->send(body);
    host.t->send("second");
    ASSERT_TRUE(pollUntil({&host, &guest}, [&] {
        return host.find(MatchEventKind::Message) && guest.find(MatchEventKind::Message);
    }));
    EXPECT_EQ(host.find(MatchEventKind::Message)->body, body);
    EXPECT_EQ(host.find(MatchEventKind::Message)->nick, "guest");
    EXPECT_EQ(guest.find(MatchEventKind::Message)->body, "second");
    // The host sent "second" and the guest sent body, so one Message is right. An echo of the
    // host's own words would make it two.
    int hostMessages = 0;
    for (auto& e : host.seen) hostMessages += e.kind == MatchEventKind::Message;
    EXPECT_EQ(hostMessages, 1);

    guest.t->leave();
    ASSERT_TRUE(pollUntil({&host, &guest}, [&] { return host.find(MatchEventKind::PeerLeft) != nullptr; }));
}

TEST_F(XmppTransport, AJoinCodeNobodyOpenedIsRefusedAndLeavesNoRoom) {
    Client guest, later;
    connect(guest);
    enter(guest, "zzz999", "guest", false);
    // Used up before connect(later) below, which polls the guest again and may move its events.
    const MatchEvent* refused = guest.find(MatchEventKind::JoinRefused);
    ASSERT_NE(refused, nullptr);
    EXPECT_EQ(refused->refusal, engine::JoinRefusal::NoSuchRoom);
    EXPECT_NE(guest.t->state(), engine::MatchLinkState::InRoom);

    // The room the refused join made is gone again: a second try is refused too.
    connect(later);
    // Had the first try left its room behind, this join would find it and get in even though it
    // may not create one.
    enter(later, "zzz999", "guest", false);
    ASSERT_NE(later.find(MatchEventKind::JoinRefused), nullptr);
    EXPECT_EQ(later.find(MatchEventKind::JoinRefused)->refusal, engine::JoinRefusal::NoSuchRoom);
}

TEST_F(XmppTransport, ALockedRoomKeepsAThirdOutAndOpensAgainForAReturningPlayer) {
    Client host, guest, third;
    connect(host);
    connect(guest);
    connect(third);
    enter(host, "lock22", "host", true);
    enter(guest, "lock22", "guest", false);
    ASSERT_TRUE(pollUntil({&host, &guest}, [&] { return host.find(MatchEventKind::PeerJoined) != nullptr; }));
    // Ownership comes before the lock: an XMPP room that turns members-only puts out those who
    // have no standing in it, and the guest must stay. The address is the real one the host was
    // given in PeerJoined.
    host.t->makeOwner(host.find(MatchEventKind::PeerJoined)->realAddress);
    host.t->setRules({.membersOnly = true});
    // The lock is in place once the server has answered; a message after it
    // arriving shows that (stanzas of one sender keep their order).
    host.t->send("locked");
    ASSERT_TRUE(pollUntil({&host, &guest}, [&] { return guest.find(MatchEventKind::Message) != nullptr; }));

    enter(third, "lock22", "third", false);
    ASSERT_NE(third.find(MatchEventKind::JoinRefused), nullptr);
    EXPECT_EQ(third.find(MatchEventKind::JoinRefused)->refusal, engine::JoinRefusal::Full);
    EXPECT_EQ(guest.find(MatchEventKind::Kicked), nullptr) << "the second owner stays in";

    // The guest comes back under a new anonymous address once the room opens again.
    guest.t->disconnect();
    // The returning player uses the nick "guest" again, so the old one must have left the room
    // first, or the refusal could be about the name.
    ASSERT_TRUE(pollUntil({&host, &guest}, [&] { return host.find(MatchEventKind::PeerLeft) != nullptr; }));
    host.t->setRules({.membersOnly = false});
    Client back;
    connect(back);
    host.t->send("open");
    pollFor(std::chrono::milliseconds(300));  // the server's answer to the unlock has no event
    enter(back, "lock22", "guest", false);
    EXPECT_NE(back.find(MatchEventKind::Joined), nullptr);
}

TEST_F(XmppTransport, ANameAlreadyInTheRoomIsRefused) {
    Client host, twin;
    connect(host);
    connect(twin);
    enter(host, "twin77", "host", true);
    // The room exists and is not locked, so the nick "host" is the only thing that can stand in
    // the way.
    enter(twin, "twin77", "host", false);
    ASSERT_NE(twin.find(MatchEventKind::JoinRefused), nullptr);
    EXPECT_EQ(twin.find(MatchEventKind::JoinRefused)->refusal, engine::JoinRefusal::NickInUse);
}

TEST_F(XmppTransport, AServerThatGoesAwayEndsTheLinkAndOneThatIsNotThereNeverConnects) {
    Client host;
    connect(host);
    enter(host, "gone11", "host", true);
    server.stop();
    ASSERT_TRUE(pollUntil({&host}, [&] { return host.find(MatchEventKind::Disconnected) != nullptr; }));
    EXPECT_EQ(host.t->state(), engine::MatchLinkState::Offline);

    Client late;
    // The address is still that of the stopped server, so nothing answers there.
    late.t->connect(server.address());
    ASSERT_TRUE(pollUntil({&late}, [&] { return late.find(MatchEventKind::Disconnected) != nullptr; }));
    // Disconnected must come without a Connected before it.
    EXPECT_EQ(late.find(MatchEventKind::Connected), nullptr);

    server.restart();
    Client again;
    connect(again);
    EXPECT_EQ(again.t->state(), engine::MatchLinkState::Online);
}

// A temporary folder removed at the end of the scope, however the test ends.
struct TempDir {
    // Stays empty when no folder could be made; the destructor then removes nothing, and the test
    // checks for it before using the path.
    std::string path;
    TempDir() {
        // A writable array, because mkdtemp puts the final name in place of the X's.
        char tmpl[] = "/tmp/quandel-cert-XXXXXX";
        if (mkdtemp(tmpl)) path = tmpl;
    }
    ~TempDir() {
        std::error_code ec;
        // With an error code remove_all reports a failure instead of throwing, which a destructor
        // must not do.
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
};

TEST(XmppTransportTls, ACertificateThatDoesNotVerifyEndsTheConnection) {
    TempDir temp;
    ASSERT_FALSE(temp.path.empty());
    const std::string& dir = temp.path;
    // Makes a self-signed certificate; -nodes leaves the key without a passphrase, so the server
    // can read it unattended.
    std::string cmd = "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=localhost -keyout " + dir +
                      "/key.pem -out " + dir + "/cert.pem >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    {
        testsupport::ProsodyServer tlsServer(dir + "/cert.pem", dir + "/key.pem");
        Client c;
        c.t->connect(tlsServer.address());
        // Waiting for Connected too lets a wrongly accepted certificate fail at the next line at
        // once, not after the full 10 s.
        ASSERT_TRUE(pollUntil({&c}, [&] { return c.find(MatchEventKind::Disconnected) || c.find(MatchEventKind::Connected); }));
        ASSERT_NE(c.find(MatchEventKind::Disconnected), nullptr) << "a self-signed certificate is not trusted";
        // The reason must name the certificate, since a server that failed to start would also end
        // in Disconnected.
        EXPECT_NE(c.find(MatchEventKind::Disconnected)->body.find("certificate"), std::string::npos)
            << c.find(MatchEventKind::Disconnected)->body;
    }
}

}  // namespace

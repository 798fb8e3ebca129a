// A match session against a real Prosody: a second device (a bare transport
// sitting in the guest's seat) sends bad messages; each is refused with its
// log line and none reaches the game, while a good one after them does.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "engine/Log.h"
#include "engine/store/KeyValueStore.h"
#include "match/JoinCode.h"
#include "match/MatchMessage.h"
#include "match/MatchSession.h"
#include "support/ProsodyServer.h"
#include "support/PumpUntil.h"

namespace {

using match::Kind;
using match::MatchMessage;

// The host is a real session on its own link and store. The guest is only a transport, so a test
// can send any body from its seat and see what comes back in guestEvents.
class MatchSessionTest : public ::testing::Test {
protected:
    testsupport::ProsodyServer server;
    // Process id and clock keep the stores of test programs running side by side apart.
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("quandel-session-" + std::to_string(::getpid()) + "-" +
                                 std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::unique_ptr<engine::KeyValueStore> store;
    std::unique_ptr<engine::MatchTransport> hostLink = engine::makeXmppMatchTransport();
    std::unique_ptr<engine::MatchTransport> guest = engine::makeXmppMatchTransport();
    std::unique_ptr<match::MatchSession> host;
    std::vector<engine::MatchEvent> guestEvents;
    std::vector<std::string> log;
    engine::LogSink previous;

    void SetUp() override {
        std::filesystem::create_directories(dir);
        store = std::make_unique<engine::KeyValueStore>(dir / "store.db", engine::KeyValueStore::WriterMode::SameThread);
        host = std::make_unique<match::MatchSession>(hostLink.get(), *store);
        previous = engine::setLogSink([this](const std::string& line) { log.push_back(line); });
    }
    void TearDown() override {
        // The sink captures this fixture, so the earlier one must be back before the fixture goes.
        engine::setLogSink(previous);
        // The session was given the store and the raw link pointer, so it goes first; the store
        // follows before its folder is deleted.
        host.reset();
        store.reset();
        std::filesystem::remove_all(dir);
    }

    // One round polls the host's link, lets the session update, then collects what the guest
    // received. Links a test makes for itself are not part of it, so such a test has to poll them
    // inside done.
    bool pollUntil(const std::function<bool()>& done, int ms = 10000) {
        return testsupport::pumpUntil(
            [&] {
                hostLink->poll();
                host->update();
                guest->poll();
                for (auto& e : guest->takeEvents()) guestEvents.push_back(std::move(e));
            },
            done, std::chrono::milliseconds(ms));
    }
    // Events pile up over the whole test, so this stays true once it was, until guestEvents is
    // cleared.
    bool guestSaw(engine::MatchEventKind kind) {
        for (auto& e : guestEvents)
            if (e.kind == kind) return true;
        return false;
    }
    // The part must follow the prefix directly, so it has to be the start of the reason. Counts
    // lines, which lets a test ask for exactly one.
    int logged(const std::string& part) {
        int n = 0;
        for (auto& l : log) n += l.find("Match message refused: " + part) != std::string::npos;
        return n;
    }
    // The guest's seat joined and dealt to: the host's session is playing.
    void meet() {
        // The host goes first: the join code comes from its session, and the guest joins without
        // leave to create the room.
        host->host(server.address(), "Ann");
        ASSERT_TRUE(pollUntil([&] { return host->phase() == match::Phase::Waiting; }));
        guest->connect(server.address());
        ASSERT_TRUE(pollUntil([&] { return guest->state() == engine::MatchLinkState::Online; }));
        guest->join(match::roomOf(host->code()), "guest", false);
        ASSERT_TRUE(pollUntil([&] { return guestSaw(engine::MatchEventKind::Joined); }));
        MatchMessage hello;
        hello.kind = Kind::Hello;
        hello.from = match::Seat::Guest;
        guest->send(match::write(hello));
        // Dealt alone is the host's side of it; the Message shows that something from the host has
        // reached the guest as well.
        ASSERT_TRUE(pollUntil([&] { return host->dealt() && guestSaw(engine::MatchEventKind::Message); }));
    }
    std::string pass(int64_t seq, match::Seat from = match::Seat::Guest) {
        MatchMessage m;
        m.kind = Kind::Pass;
        m.from = from;
        m.seq = seq;
        m.table = "0000000000000000";
        return match::write(m);
    }
};

TEST_F(MatchSessionTest, BadMessagesAreRefusedWithALogLineAndAGoodOneGetsThrough) {
    meet();
    const struct {
        std::string body;
        const char* line;
    } bad[] = {
        {"{\"v\":1,", "not JSON"},
        {std::string(4000, 'x'), "too large"},
        {pass(1, match::Seat::Host), "claims the seat 'host'"},
        {pass(3), "out of order (number 3, expected 1)"},
    };
    // None of these may move the expected number on: after the refused 3 the session must still be
    // waiting for 1, or the good message below would not get through.
    for (auto& b : bad) guest->send(b.body);
    guest->send(pass(1));
    guest->send(pass(1));  // the same again: a copy, as a hello's answer may bring
    guest->send("{}");     // refused after the copy, so the copy has been read once it is
    // Four bad bodies and the closing "{}" make five. If the copy of number 1 were counted as
    // refused as well, the check below would see six.
    ASSERT_TRUE(pollUntil([&] { return host->refused() >= 5; })) << host->refused();
    for (auto& b : bad) EXPECT_EQ(logged(b.line), 1) << b.line;
    EXPECT_EQ(host->refused(), 5) << "a copy of what came is dropped, not refused";

    // Only the good one reaches the game, once.
    auto action = host->takeAction();
    ASSERT_TRUE(action);
    EXPECT_EQ(action->kind, Kind::Pass);
    EXPECT_EQ(action->seq, 1);
    // The copy carried the same number, so it must not come out as a second action.
    EXPECT_FALSE(host->takeAction());
    EXPECT_EQ(host->lastReceived(), 1);
    EXPECT_EQ(host->phase(), match::Phase::Playing) << "refused messages do not end the match";
}

TEST_F(MatchSessionTest, AThirdDeviceIsKeptOutOnceTwoPlay) {
    meet();
    auto third = engine::makeXmppMatchTransport();
    third->connect(server.address());
    std::vector<engine::MatchEvent> seen;
    // Polls the third device itself, because the fixture's round does not know it, and gives the
    // first event of the kind or null. Called from within pollUntil it runs once per round.
    auto thirdSaw = [&](engine::MatchEventKind k) {
        third->poll();
        for (auto& e : third->takeEvents()) seen.push_back(std::move(e));
        for (auto& e : seen)
            if (e.kind == k) return &e;
        return static_cast<engine::MatchEvent*>(nullptr);
    };
    ASSERT_TRUE(pollUntil([&] { return thirdSaw(engine::MatchEventKind::Connected) != nullptr; }));
    // The code is right and the nick is not the guest's, so neither of those can be the cause of
    // the refusal.
    third->join(match::roomOf(host->code()), "mallory", false);
    ASSERT_TRUE(pollUntil([&] { return thirdSaw(engine::MatchEventKind::JoinRefused) != nullptr; }));
    EXPECT_EQ(thirdSaw(engine::MatchEventKind::JoinRefused)->refusal, engine::JoinRefusal::Full);
}

// The guest's device drops out; the host plays on; the guest comes back
// under a new connection, and the host's next action goes out live before
// the guest's hello has said what it lacks. The action made while it was
// away must still reach it.
TEST_F(MatchSessionTest, AnActionMadeWhileTheOtherWasAwayReachesItWhenTheNextOneWentOutFirst) {
    meet();
    guest->disconnect();
    // The host must have noticed the absence before it sends, or number 2 could still reach the
    // old connection.
    ASSERT_TRUE(pollUntil([&] { return !host->peerPresent(); }));
    MatchMessage pass;
    pass.kind = Kind::Pass;
    pass.table = "0000000000000000";
    host->send(pass);  // number 2, into a room the guest is not in

    guest = engine::makeXmppMatchTransport();
    // The first connection left a Joined and the deal here; with them the waits below could be met
    // by old events.
    guestEvents.clear();
    guest->connect(server.address());
    ASSERT_TRUE(pollUntil([&] { return guest->state() == engine::MatchLinkState::Online; }));
    guest->join(match::roomOf(host->code()), "guest", false);
    ASSERT_TRUE(pollUntil([&] { return guestSaw(engine::MatchEventKind::Joined) && host->peerPresent(); }));
    // Sent before the hello on purpose: the guest sees 3 while 2 is still missing, and the session
    // must not take the live 3 as proof that 2 arrived.
    host->send(pass);  // number 3, live
    MatchMessage hello;
    hello.kind = Kind::Hello;
    hello.from = match::Seat::Guest;
    hello.received = 1;  // the deal
    guest->send(match::write(hello));

    auto guestHas = [&](int64_t seq) {
        for (auto& e : guestEvents) {
            // Events that are not messages are read too, but the check of the kind keeps them from
            // counting.
            auto r = match::read(e.body);
            if (e.kind == engine::MatchEventKind::Message && r.message && r.message->seq == seq) return true;
        }
        return false;
    };
    ASSERT_TRUE(pollUntil([&] { return guestHas(3); }));
    // Number 3 is already there, so this shorter wait is only for the resend that the hello, with
    // received at 1, should bring.
    EXPECT_TRUE(pollUntil([&] { return guestHas(2); }, 3000)) << "the action made while away is lost";
    EXPECT_EQ(host->phase(), match::Phase::Playing);
}

TEST_F(MatchSessionTest, ACodeNobodyOpenedAndAServerThatIsNotThereAreToldApart) {
    auto& store_ = *store;
    // The link is declared before the session that holds its raw pointer, so it is destroyed after
    // it. The same goes for the second pair below.
    auto link = engine::makeXmppMatchTransport();
    match::MatchSession lost(link.get(), store_);
    lost.join(server.address(), "ZZZZZZ", "");
    ASSERT_TRUE(pollUntil([&] {
        link->poll();
        lost.update();
        return lost.phase() == match::Phase::Ended;
    }));
    // The server answered and had no such room, so the session ends with a final reason.
    EXPECT_EQ(lost.problem(), match::Problem::NoSuchCode);

    auto nowhere = engine::makeXmppMatchTransport();
    match::MatchSession away(nowhere.get(), store_);
    // Copied while the server runs, then used once it has stopped.
    engine::MatchServerAddress closed = server.address();
    server.stop();
    away.host(closed, "");
    // Waits for the problem and not for an end: an unreachable server leaves the session in
    // Connecting, unlike the wrong code above, which ends it.
    ASSERT_TRUE(pollUntil([&] {
        nowhere->poll();
        away.update();
        return away.problem() == match::Problem::Unreachable;
    }, 15000));
    EXPECT_EQ(away.phase(), match::Phase::Connecting) << "it keeps trying, with backoff";
}

}  // namespace

// The table of a guest device, on the game's real screens, against a host
// played by hand through a bare transport: a move the guest's table cannot
// make as the host says it did ends the match with an explanation, never a
// silent divergence.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "match/JoinCode.h"
#include "match/MatchMessage.h"
#include "match/MatchSession.h"
#include "match/TableWire.h"
#include "screens/Screens.h"
#include "support/ProsodyServer.h"
#include "support/PumpUntil.h"
#include "table/Card.h"
#include "table/GameManager.h"
#include "table/Piles.h"

namespace {

using match::Kind;
using match::MatchMessage;

// Owns a whole guest device: a seeded engine and its captured log, left on the menu after one
// frame. The log sink captures this, so a Guest must stay where it was built.
struct Guest {
    std::unique_ptr<engine::Engine> eng;
    std::vector<std::string> log;
    engine::LogSink previous;

    Guest() {
        engine::EngineServices s;
        s.store = std::make_unique<engine::KeyValueStore>("");
        s.platform = std::make_unique<engine::NullPlatform>();
        s.match = engine::makeXmppMatchTransport();
        s.seed = 3;
        s.seeded = true;
        eng = std::make_unique<engine::Engine>(std::move(s));
        eng->setHeadless(true);
        eng->device().language = "en";
        screens::addScreens(*eng, {QUANDEL_TEST_DIR "/../assets", {}, {}, {}});
        previous = engine::setLogSink([this](const std::string& line) { log.push_back(line); });
        eng->loadScene("menuScene");
        eng->frame();
    }
    ~Guest() {
        // The session is reached through a static accessor, so it is reset here to keep one case's
        // match out of the next. The sink must go back before the members die: log is destroyed
        // ahead of eng, and a line written while the engine shuts down would otherwise land in a
        // dead vector.
        match::MatchSession::reset();
        engine::setLogSink(previous);
    }
    bool logged(const std::string& part) const {
        for (auto& l : log)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
};

class RefusedMove : public ::testing::Test {
protected:
    testsupport::ProsodyServer server;
    std::unique_ptr<engine::MatchTransport> host = engine::makeXmppMatchTransport();
    std::vector<engine::MatchEvent> hostEvents;
    int64_t hostSeq = 0;

    // Guest and host share this thread, so a wait has to step both: one guest frame, then a host
    // poll whose events are kept in hostEvents. Stepping one side alone would leave the other's
    // messages unread.
    bool run(Guest& g, const std::function<bool()>& done) {
        return testsupport::pumpUntil(
            [&] {
                g.eng->frame();
                host->poll();
                for (auto& e : host->takeEvents()) hostEvents.push_back(std::move(e));
            },
            done, std::chrono::seconds(10), std::chrono::milliseconds(1));
    }
    // Searches everything kept so far, so an event that came before the wait still counts;
    // hostEvents must be cleared between matches.
    bool hostSaw(engine::MatchEventKind k) {
        for (auto& e : hostEvents)
            if (e.kind == k) return true;
        return false;
    }
    void sendAsHost(MatchMessage m) {
        m.from = match::Seat::Host;
        // Hello goes unnumbered. The counter rises before use, so the deal takes 1 and the tested
        // message 2, which is the number in "the rules refuse move 2".
        if (m.kind != Kind::Hello) m.seq = ++hostSeq;
        host->send(match::write(m));
    }

    // The guest joins the hand-played host's room and gets its deal; the
    // table opens with the host on turn.
    table::GameManager& dealt(Guest& g, const std::string& code) {
        // Each step waits for the one before. The host is in the room before the guest joins, so
        // PeerJoined tells of the guest's arrival, and the deal is sent when there is someone to
        // receive it.
        host->connect(server.address());
        EXPECT_TRUE(run(g, [&] { return host->state() == engine::MatchLinkState::Online; }));
        host->join(match::roomOf(code), "host", true);
        EXPECT_TRUE(run(g, [&] { return hostSaw(engine::MatchEventKind::Joined); }));
        match::MatchSession::current().join(server.address(), code, "");
        EXPECT_TRUE(run(g, [&] { return hostSaw(engine::MatchEventKind::PeerJoined); }));
        MatchMessage deal;
        deal.kind = Kind::Deal;
        deal.seed = 42;
        deal.matchId = "m1";
        sendAsHost(deal);
        EXPECT_TRUE(run(g, [&] { return match::MatchSession::current().dealt(); }));
        match::MatchSession::current().openTable();
        g.eng->loadScene("gameScene");
        // The instance appears before the cards are down; the cases take cards from the piles, so
        // the wait lasts until dealing is over.
        EXPECT_TRUE(run(g, [&] { return table::GameManager::instance && table::GameManager::instance->remote &&
                                        !table::GameManager::instance->dealing(); }));
        table::GameManager& gm = *table::GameManager::instance;
        EXPECT_EQ(gm.playerNo, 2) << "the host begins";
        return gm;
    }
};

// One move of the host, as the guest's table reads it.
MatchMessage move(const table::Card& c, const std::string& from, const std::string& to, const std::string& hash) {
    MatchMessage m;
    m.kind = Kind::Move;
    // The host speaks from its own side of the table, so the owner is turned here and callers pass
    // turned pile names: the guest's reserve2 travels as "reserve1".
    m.card = {match::turnedOwner(c.playerNo), static_cast<int>(c.cardSuit), static_cast<int>(c.cardValue)};
    m.source = from;
    m.destination = to;
    m.table = hash;
    return m;
}

TEST_F(RefusedMove, AMoveTheGuestsTableCannotMakeEndsTheMatchWithItsReason) {
    struct Case {
        const char* what;
        // Called after the deal, because the card to name depends on what the piles hold.
        std::function<MatchMessage(table::GameManager&)> make;
        const char* logLine;
    };
    const Case cases[] = {
        {"the rules refuse it: the host's reserve top onto a foundation that does not take it",
         [](table::GameManager& gm) {
             table::Card& top = *table::topCard(*gm.reserve2);
             // A foundation taking neither an ace nor the next card of the suit.
             return move(top, "reserve1", top.cardRank == 0 ? "waste2" : "slotsAces[0]", "x");
         },
         "the rules refuse move 2"},
        {"a card that is not on top of the pile named",
         [](table::GameManager& gm) {
             table::Card& under = *table::cardBelowTop(*gm.reserve2);
             return move(under, "reserve1", "waste2", "x");
         },
         "takes a card that is not free to leave reserve1"},
        {"a pile of the other player's: the guest's own reserve",
         [](table::GameManager& gm) { return move(*table::topCard(*gm.reserve1), "reserve2", "waste1", "x"); },
         "takes a card that is not free to leave reserve2"},
        {"an action that is not the host's to make: closing a fault panel that is not up",
         [](table::GameManager&) {
             MatchMessage m;
             m.kind = Kind::Close;
             m.table = "x";
             return m;
         },
         "a close when it is not the other's to make"},
        {"a legal move after which the tables differ",
         [](table::GameManager& gm) { return move(*table::topCard(*gm.hand2), "hand1", "hand1", "0000000000000000"); },
         "the tables differ"},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Guest g;
        host = engine::makeXmppMatchTransport();
        hostEvents.clear();
        hostSeq = 0;
        // The five cases use the codes ABCDE2 to ABCDE6, so no room is shared between matches.
        std::string code = std::string("ABCDE") + std::to_string(2 + round++);
        table::GameManager& gm = dealt(g, code);
        const std::string before = match::tableHash(gm, false);
        sendAsHost(c.make(gm));
        ASSERT_TRUE(run(g, [&] { return match::MatchSession::current().phase() == match::Phase::Ended; }));
        // The problem is the same in every case; the log line tells which check ended the match.
        EXPECT_EQ(match::MatchSession::current().problem(), match::Problem::Diverged);
        EXPECT_TRUE(g.logged(c.logLine)) << c.logLine;
        for (int i = 0; i < 3; ++i) g.eng->frame();
        engine::Node* status = g.eng->canvas().findInTree("txt_matchStatus");
        ASSERT_TRUE(status);
        EXPECT_TRUE(status->activeInHierarchy()) << "the banner explains it";
        EXPECT_NE(status->get<engine::Text>()->text.find("Match stopped"), std::string::npos);
        // The last case is a legal move, carried out before the hashes are compared, so its table
        // may have changed.
        if (std::string(c.logLine) != "the tables differ") {
            EXPECT_EQ(match::tableHash(gm, false), before) << "a refused move leaves the table as it was";
        }
        // The fallback of 1 makes a missing key fail: the 0 must have been written.
        EXPECT_EQ(g.eng->store().getInt("MatchActive", 1), 0) << "a stopped match is not resumed";
        host->disconnect();
        // Both ends are pumped for another 200 ms so that the disconnect can go through before the
        // guest is destroyed. Time is the condition here, so the result is not checked.
        auto settled = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
        run(g, [&] { return std::chrono::steady_clock::now() > settled; });
    }
}

}  // namespace

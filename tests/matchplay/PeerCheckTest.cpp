// Two match sessions against a real Prosody, with the check of a quiet other
// device on short timings. A device whose connection dies without a word
// (its program no longer reads or answers, its socket still open) keeps its
// seat in the room for many minutes on the server's side; the one that
// stayed must remove it so the same seat can come back and get what it
// missed. A device that is only slow to answer must keep its seat.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "engine/Log.h"
#include "engine/store/KeyValueStore.h"
#include "match/MatchMessage.h"
#include "match/MatchSession.h"
#include "support/ProsodyServer.h"
#include "support/PumpUntil.h"

namespace {

using namespace std::chrono_literals;
using match::Phase;
using match::Seat;

const match::PeerCheck kQuickCheck{.quietBeforePing = 300ms, .answerWithin = 1000ms};

struct Device {
    std::unique_ptr<engine::MatchTransport> link = engine::makeXmppMatchTransport();
    std::unique_ptr<match::MatchSession> session;
    bool polled = true;
    std::chrono::milliseconds every{0};  // 0: every round
    std::chrono::steady_clock::time_point next{};

    Device(engine::KeyValueStore& store) : session(std::make_unique<match::MatchSession>(link.get(), store, kQuickCheck)) {}
    void poll() {
        auto now = std::chrono::steady_clock::now();
        if (!polled || now < next) return;
        next = now + every;
        link->poll();
        session->update();
    }
};

class PeerCheck : public ::testing::TestWithParam<Seat> {
protected:
    testsupport::ProsodyServer server;
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("quandel-peercheck-" + std::to_string(::getpid()) + "-" +
                                 std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::unique_ptr<engine::KeyValueStore> hostStore, guestStore;
    std::unique_ptr<Device> host, guest;
    std::vector<std::string> log;
    engine::LogSink previous;
    bool traced = false;
    int asked = 0;  // the pings of meet()

    void SetUp() override {
        std::filesystem::create_directories(dir / "host");
        std::filesystem::create_directories(dir / "guest");
        using Mode = engine::KeyValueStore::WriterMode;
        hostStore = std::make_unique<engine::KeyValueStore>(dir / "host" / "store.db", Mode::SameThread);
        guestStore = std::make_unique<engine::KeyValueStore>(dir / "guest" / "store.db", Mode::SameThread);
        host = std::make_unique<Device>(*hostStore);
        guest = std::make_unique<Device>(*guestStore);
        previous = engine::setLogSink([this](const std::string& line) { log.push_back(line); });
        traced = engine::setTraceEnabled(true);
    }
    void TearDown() override {
        engine::setTraceEnabled(traced);
        engine::setLogSink(previous);
        host.reset();
        guest.reset();
        hostStore.reset();
        guestStore.reset();
        std::filesystem::remove_all(dir);
    }

    bool pollUntil(const std::function<bool()>& done, std::chrono::milliseconds within = 10s,
                   std::vector<Device*> also = {}) {
        return testsupport::pumpUntil(
            [&] {
                host->poll();
                guest->poll();
                for (Device* d : also) d->poll();
            },
            done, within);
    }
    int logged(const std::string& part) const {
        int n = 0;
        for (auto& l : log) n += l.find(part) != std::string::npos;
        return n;
    }
    // Both seats in the room, the deal made and received.
    void meet() {
        host->session->host(server.address(), "Ann");
        ASSERT_TRUE(pollUntil([&] { return host->session->phase() == Phase::Waiting; }));
        guest->session->join(server.address(), host->session->code(), "Bob");
        ASSERT_TRUE(pollUntil([&] {
            return host->session->phase() == Phase::Playing && guest->session->phase() == Phase::Playing &&
                   guest->session->dealt();
        }));
        // Each asks the other at once, and learns that it answers.
        ASSERT_TRUE(pollUntil([&] { return logged("the other device answers pings") == 2; }));
        asked = logged("asking whether it is there");
    }
    static match::MatchMessage pass() {
        match::MatchMessage m;
        m.kind = match::Kind::Pass;
        m.table = "0000000000000000";
        return m;
    }
};

// The seat whose device falls silent.
TEST_P(PeerCheck, ASilentDeviceIsRemovedAndItsSeatComesBackForWhatItMissed) {
    meet();
    const bool hostSilent = GetParam() == Seat::Host;
    std::unique_ptr<Device>& silent = hostSilent ? host : guest;
    Device& stayer = hostSilent ? *guest : *host;
    engine::KeyValueStore& silentStore = hostSilent ? *hostStore : *guestStore;
    silent->polled = false;  // never reads or answers again; its socket stays open
    stayer.session->send(pass());
    const int64_t missed = stayer.session->lastSent();

    ASSERT_TRUE(pollUntil([&] { return !stayer.session->peerPresent(); }, 5s)) << "the silent seat is never freed";
    EXPECT_EQ(logged("asking whether it is there") - asked, 1);
    EXPECT_EQ(logged("its old connection is removed from the room"), 1);
    EXPECT_EQ(stayer.session->phase(), Phase::Waiting);

    // The same seat on a new connection (the device woke, or its program
    // started again), while the dead one is still open.
    auto back = std::make_unique<Device>(silentStore);
    ASSERT_TRUE(back->session->resume(server.address()));
    std::optional<match::MatchMessage> action;
    ASSERT_TRUE(pollUntil([&] {
        if (!action) action = back->session->takeAction();
        return action && stayer.session->peerPresent();
    }, 10s, {back.get()})) << "the seat did not get back into the match";
    EXPECT_EQ(action->kind, match::Kind::Pass);
    EXPECT_EQ(action->seq, missed);
    EXPECT_EQ(back->session->phase(), Phase::Playing);
    EXPECT_EQ(stayer.session->phase(), Phase::Playing);
    EXPECT_EQ(back->session->problem(), match::Problem::None);
}

INSTANTIATE_TEST_SUITE_P(Seats, PeerCheck, ::testing::Values(Seat::Guest, Seat::Host),
                         [](const ::testing::TestParamInfo<Seat>& info) {
                             return std::string(info.param == Seat::Host ? "Host" : "Guest");
                         });

// The guest's program reads its link only every 500 ms (a phone busy, a
// loaded server): slower than the other is quiet before it asks, faster
// than its patience. Asked again and again, it is never removed.
TEST_F(PeerCheck, ADeviceSlowToAnswerKeepsItsSeat) {
    meet();
    guest->every = 500ms;
    pollUntil([] { return false; }, 4s);
    EXPECT_GE(logged("asking whether it is there") - asked, 4) << "the quiet other is asked once per quiet spell";
    EXPECT_EQ(logged("removed from the room"), 0);
    EXPECT_EQ(logged("its old connection is removed"), 0);
    EXPECT_TRUE(host->session->peerPresent());
    EXPECT_TRUE(guest->session->peerPresent());
    EXPECT_EQ(host->session->phase(), Phase::Playing);
    EXPECT_EQ(guest->session->phase(), Phase::Playing);
}

// Slower than the other's patience (it reads its link every 1.5 s): it is
// taken for gone and removed, and, told so once it reads again, takes its
// seat back by itself; the match goes on.
TEST_F(PeerCheck, ALiveDeviceRemovedAsGoneTakesItsSeatBack) {
    meet();
    guest->every = 1500ms;
    ASSERT_TRUE(pollUntil([&] { return logged("Match: removed from the room") == 1; }, 6s));
    guest->every = 0ms;
    ASSERT_TRUE(pollUntil([&] {
        return host->session->peerPresent() && guest->session->phase() == Phase::Playing &&
               host->session->phase() == Phase::Playing;
    }));
    EXPECT_EQ(guest->session->problem(), match::Problem::None);
    host->session->send(pass());
    std::optional<match::MatchMessage> action;
    ASSERT_TRUE(pollUntil([&] { return (action = guest->session->takeAction()).has_value(); }));
    EXPECT_EQ(action->seq, host->session->lastSent());
}

}  // namespace

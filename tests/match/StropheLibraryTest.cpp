// libstrophe is opened at the first connect. A file that cannot serve as
// libstrophe ends that connect in a disconnection that says why, with one
// error line, and the transport stays usable (offline) rather than crash.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/match/StropheLibrary.h"
#include "engine/match/XmppMatchTransport.h"

namespace {

using engine::MatchEventKind;
using ::testing::HasSubstr;

TEST(StropheLibrary, OneThatCannotBeOpenedEndsTheConnectWithItsReason) {
    if (engine::strophe_library::isOpen()) GTEST_SKIP() << "libstrophe is already open in this process";
    struct Case {
        const char* file;
        const char* why;
    };
    const Case cases[] = {
        {QUANDEL_TEST_DIR "/match/no-such-libstrophe.so.0", "No such file"},
        {QUANDEL_TEST_DIR "/match/StropheLibraryTest.cpp", "StropheLibraryTest.cpp"},  // not a library
        {"libc.so.6", "xmpp_initialize"},  // a library without libstrophe's functions
    };
    std::vector<std::string> lines;
    const engine::LogSink previous = engine::setLogSink([&](const std::string& line) { lines.push_back(line); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        lines.clear();
        engine::XmppMatchTransport transport(c.file);

        transport.connect(*engine::parseMatchServer("127.0.0.1:5222/quandel.test"));
        transport.poll();
        transport.join("room", "nick", true);
        transport.send("never sent");
        transport.poll();

        const auto events = transport.takeEvents();
        ASSERT_EQ(events.size(), 2u);
        EXPECT_EQ(events[0].kind, MatchEventKind::Disconnected);
        EXPECT_THAT(events[0].body, HasSubstr(std::string(c.file) + " cannot be loaded"));
        EXPECT_THAT(events[0].body, HasSubstr(c.why));
        EXPECT_EQ(events[1].kind, MatchEventKind::JoinRefused);
        EXPECT_EQ(transport.state(), engine::MatchLinkState::Offline);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_THAT(lines[0], HasSubstr("match link: " + std::string(c.file) + " cannot be loaded"));
        EXPECT_FALSE(engine::strophe_library::isOpen());
    }
    engine::setLogSink(previous);
}

}  // namespace

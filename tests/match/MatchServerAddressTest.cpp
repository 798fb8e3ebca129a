/*
 * Runs a table of texts through parseMatchServer and compares host, port and domain wherever one
 * is accepted. A text without a port is expected to give 5222, and one without a slash part to
 * repeat its host as the domain. For the refused texts only the empty result counts, so their
 * other columns are fillers.
 */
#include <gtest/gtest.h>

#include "engine/match/MatchServerAddress.h"

namespace {

TEST(MatchServerAddress, ReadsHostPortAndDomainAndRefusesTheRest) {
    struct Case {
        const char* text;
        bool ok;
        const char* host;
        int port;
        const char* domain;
    };
    const Case cases[] = {
        {"play.orvenne.com", true, "play.orvenne.com", 5222, "play.orvenne.com"},
        {"127.0.0.1:5333/localhost", true, "127.0.0.1", 5333, "localhost"},
        {"xmpp.example.org:443", true, "xmpp.example.org", 443, "xmpp.example.org"},
        {"", false, "", 0, ""},
        {":5222", false, "", 0, ""},
        {"host:0", false, "", 0, ""},
        {"host:65536", false, "", 0, ""},
        {"host:12a", false, "", 0, ""},
        {"host/", false, "", 0, ""},
        {"ho st", false, "", 0, ""},
        {"host;rm -rf", false, "", 0, ""},
    };
    for (const Case& c : cases) {
        auto a = engine::parseMatchServer(c.text);
        ASSERT_EQ(a.has_value(), c.ok) << c.text;
        // Nothing can be read from an empty result, so a refused text ends its round here.
        if (!a) continue;
        EXPECT_EQ(a->host, c.host);
        EXPECT_EQ(a->port, c.port);
        EXPECT_EQ(a->domain, c.domain);
    }
    EXPECT_TRUE(engine::parseMatchServer("127.0.0.1:1")->isLoopback());
    EXPECT_TRUE(engine::parseMatchServer("localhost")->isLoopback());
    EXPECT_FALSE(engine::parseMatchServer(engine::kDefaultMatchServer)->isLoopback());
}

}  // namespace

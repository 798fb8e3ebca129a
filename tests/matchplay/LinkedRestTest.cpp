// A move from the other device comes in over a socket the loop's rest does
// not listen to: while a match link is open the loop rests only briefly, and
// once the link is closed it goes back to its long idle rest.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/Engine.h"
#include "support/ProsodyServer.h"
#include "support/PumpUntil.h"

namespace {

TEST(LinkedRest, AnOpenMatchLinkShortensTheRestUntilItCloses) {
    testsupport::ProsodyServer server;
    engine::EngineServices s;
    s.store = std::make_unique<engine::KeyValueStore>("");
    s.match = engine::makeXmppMatchTransport();
    engine::Engine eng(std::move(s));
    eng.setHeadless(true);
    eng.addScene("still", [](engine::Node&) {});
    eng.loadScene(0);
    for (int i = 0; i < 3; ++i) eng.frame();
    EXPECT_EQ(eng.restSeconds(), engine::Engine::kLongestRest) << "no link";

    auto untilState = [&](engine::MatchLinkState want) {
        return eng.match()->state() == want ||
               testsupport::pumpUntil([&] { eng.frame(); }, [&] { return eng.match()->state() == want; },
                                      std::chrono::seconds(10), std::chrono::milliseconds(1));
    };
    eng.match()->connect(server.address());
    ASSERT_TRUE(untilState(engine::MatchLinkState::Online));
    eng.frame();
    EXPECT_LE(eng.restSeconds(), engine::Engine::kLinkedRest) << "linked";

    eng.match()->disconnect();
    ASSERT_TRUE(untilState(engine::MatchLinkState::Offline));
    for (int i = 0; i < 3; ++i) eng.frame();
    EXPECT_EQ(eng.restSeconds(), engine::Engine::kLongestRest) << "link closed";
}

}  // namespace

// The weighted choice of three different apps, over ChooseRate itself.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "promotion/CrossPromotion.h"
#include "promotion/RankedDraw.h"

namespace {

// Each test hands the carousel a list of ranks, lets it draw three apps and compares the indices
// with the weights behind the ranks: 6 minus the rank, but 0 for rank 0 and for 6 or more. The
// carousel stands alone, without node or layout, so rankApps must fill its links before choose
// runs.
class ChooseRateTest : public ::testing::Test {
protected:
    ChooseRateTest() {
        // Swapped before the engine exists, so lines logged during its construction are dropped
        // too.
        previousSink_ = engine::setLogSink([](const std::string&) {});
        engine::EngineServices services;
        services.seed = 61;
        services.seeded = true;
        eng = std::make_unique<engine::Engine>(std::move(services));
        carousel = std::make_unique<promotion::CrossPromotion>();
    }
    ~ChooseRateTest() override {
        // Reset by hand so that both objects end while the silent sink is in place; as plain
        // members they would be destroyed only after the old sink is back.
        carousel.reset();
        eng.reset();
        engine::setLogSink(previousSink_);
    }

    void rankApps(const std::vector<int32_t>& ranks) {
        carousel->links.clear();
        for (int32_t rank : ranks) {
            promotion::Link link;
            // The size is read before the push, so "app0" sits at index 0 and names agree with the
            // indices from choose.
            link.Name("app" + std::to_string(carousel->links.size()));
            link.Rank(rank);
            carousel->links.push_back(link);
        }
    }

    std::array<int, 3> choose() {
        carousel->ChooseRate();
        return {carousel->app1, carousel->app2, carousel->app3};
    }

    std::unique_ptr<engine::Engine> eng;
    std::unique_ptr<promotion::CrossPromotion> carousel;
    engine::LogSink previousSink_;
};

// Chance that `app` lands in `slot` when every draw repeats until it differs
// from the earlier ones, by enumerating every ordered triple.
double exactChance(const std::vector<int64_t>& weights, int app, int slot) {
    // Needs at least three positive weights: with only two, the last divisor below becomes 0.
    double total = 0;
    for (int64_t w : weights) total += double(w);
    double chance = 0;
    const int n = int(weights.size());
    for (int a = 0; a < n; ++a)
        for (int b = 0; b < n; ++b)
            for (int c = 0; c < n; ++c) {
                if (a == b || a == c || b == c) continue;
                const int triple[3] = {a, b, c};
                if (triple[slot] != app) continue;
                const double wa = double(weights[std::size_t(a)]), wb = double(weights[std::size_t(b)]);
                // Each draw divides by the weight still left. With the weights 5, 1, 0, 0, 3, 2, 4
                // (total 15), the triple 0, 1, 4 adds 5/15 * 1/10 * 3/9 = 1/90.
                chance += wa / total * wb / (total - wa) * double(weights[std::size_t(c)]) / (total - wa - wb);
            }
    return chance;
}

TEST_F(ChooseRateTest, DrawsFollowTheRankWeights) {
    const std::vector<int32_t> ranks = {1, 5, 0, 6, 3, 4, 2};
    const std::vector<int64_t> weights = {5, 1, 0, 0, 3, 2, 4};
    rankApps(ranks);
    constexpr int kDraws = 60000;
    std::array<std::map<int, int>, 3> counts;
    for (int i = 0; i < kDraws; ++i) {
        std::array<int, 3> apps = choose();
        ASSERT_TRUE(apps[0] != apps[1] && apps[0] != apps[2] && apps[1] != apps[2]);
        for (int slot = 0; slot < 3; ++slot) ++counts[std::size_t(slot)][apps[std::size_t(slot)]];
    }
    for (int slot = 0; slot < 3; ++slot) {
        SCOPED_TRACE("slot " + std::to_string(slot));
        // count() looks for the key without inserting it, so 0 means the app was never drawn.
        EXPECT_EQ(counts[std::size_t(slot)].count(2), 0u);  // rank 0
        EXPECT_EQ(counts[std::size_t(slot)].count(3), 0u);  // rank 6
        // Every app's share within five standard deviations of its exact chance.
        for (int app : {0, 1, 4, 5, 6}) {
            const double p = exactChance(weights, app, slot);
            // Binomial deviation: app 0 in slot 0 has p = 1/3, so 20000 hits are expected, sigma
            // is about 115 and the tolerance about 577.
            const double sigma = std::sqrt(kDraws * p * (1 - p));
            EXPECT_NEAR(counts[std::size_t(slot)][app], kDraws * p, 5 * sigma) << "app " << app;
        }
    }
    // The first draw: rank 1 five times as often as rank 5, within 0.4 (about five sigma).
    const double ratio = double(counts[0][0]) / double(counts[0][1]);
    EXPECT_NEAR(ratio, 5.0, 0.4);
}

TEST_F(ChooseRateTest, ExtremeRanksNeitherOverflowNorAllocate) {
    constexpr int32_t kLowest = std::numeric_limits<int32_t>::min(), kHighest = std::numeric_limits<int32_t>::max();
    rankApps({kLowest, kHighest, -1, 1, 5});
    // 6 minus the lowest rank is 2^31 + 6, which no int32_t can hold, so the weight has to be
    // computed in 64 bits.
    EXPECT_EQ(promotion::rankWeight(kLowest), int64_t(1) << 31 | 6);
    for (int i = 0; i < 1000; ++i) {
        std::array<int, 3> apps = choose();
        ASSERT_EQ(apps[0], 0);  // weighs 2^31 + 6 against 13 for the rest
        // App 1 weighs 0 and app 0 is taken, which leaves 2, 3 and 4. Redrawing until a new app
        // came up would take about 165 million tries here, 2^31 / 13.
        for (int app : {apps[1], apps[2]}) ASSERT_TRUE(app == 2 || app == 3 || app == 4) << app;
        ASSERT_NE(apps[1], apps[2]);
    }
    EXPECT_EQ(carousel->ranks.size(), 5u);
    // The last entry is the sum of all weights; the highest rank adds 0 to it. The list grows with
    // the number of apps, not with their weights.
    EXPECT_EQ(carousel->ranks.back(), (int64_t(1) << 31) + 6 + 7 + 5 + 1);
}

TEST_F(ChooseRateTest, FewerThanThreeWeightedAppsNeverLoop) {
    struct Case {
        std::vector<int32_t> ranks;
        int drawn;
    } cases[] = {
        {{0, 6, 7, 0}, 0},
        {{0, 2, 6, 9}, 1},
        {{1, 0, 2, 6}, 2},
        {{1, 1, 1, 0}, 3},
    };
    for (const Case& c : cases) {
        rankApps(c.ranks);
        for (int i = 0; i < 50; ++i) {
            std::array<int, 3> apps = choose();
            for (int slot = 0; slot < 3; ++slot) {
                const int app = apps[std::size_t(slot)];
                // Slots fill from the front and the rest hold -1: ranks 1, 0, 2, 6 put apps 0 and
                // 2 in the first two slots, in either order.
                if (slot >= c.drawn) {
                    EXPECT_EQ(app, -1);
                    continue;
                }
                // Must stop the test, since -1 would index far outside c.ranks on the next line.
                ASSERT_GE(app, 0);
                EXPECT_GT(promotion::rankWeight(c.ranks[std::size_t(app)]), 0);
                for (int earlier = 0; earlier < slot; ++earlier) EXPECT_NE(apps[std::size_t(earlier)], app);
            }
        }
    }
}

}  // namespace

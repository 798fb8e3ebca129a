#include "promotion/RankedDraw.h"

#include <algorithm>

#include "engine/Random.h"

namespace promotion {

namespace {

constexpr int32_t kHighestWeightedRank = 5;
constexpr int64_t kWeightBase = 6;

int64_t weightAt(const std::vector<int64_t>& cumulative, int i) {
    return cumulative[std::size_t(i)] - (i == 0 ? 0 : cumulative[std::size_t(i) - 1]);
}

int64_t startOf(const std::vector<int64_t>& cumulative, int i) { return i == 0 ? 0 : cumulative[std::size_t(i) - 1]; }

// One draw among the indices not in `drawn` (kept sorted): a ticket in the
// remaining total weight, moved past the ranges of the drawn indices.
int drawOne(const std::vector<int64_t>& cumulative, const std::vector<int>& drawn, engine::Random& random) {
    int64_t remaining = cumulative.empty() ? 0 : cumulative.back();
    for (int i : drawn) remaining -= weightAt(cumulative, i);
    if (remaining <= 0) return -1;
    int64_t ticket = random.range64(0, remaining);
    for (int i : drawn) {
        if (ticket < startOf(cumulative, i)) break;
        ticket += weightAt(cumulative, i);
    }
    return int(std::upper_bound(cumulative.begin(), cumulative.end(), ticket) - cumulative.begin());
}

}  // namespace

int64_t rankWeight(int32_t rank) {
    if (rank == 0 || rank > kHighestWeightedRank) return 0;
    return kWeightBase - int64_t(rank);
}

std::vector<int64_t> cumulativeWeights(const std::vector<int32_t>& ranks) {
    std::vector<int64_t> totals;
    totals.reserve(ranks.size());
    int64_t total = 0;  // at most 2^31 + 6 per app: no overflow below 4e9 apps
    for (int32_t rank : ranks) totals.push_back(total += rankWeight(rank));
    return totals;
}

std::vector<int> drawDistinct(const std::vector<int64_t>& cumulative, int count, engine::Random& random) {
    std::vector<int> order, drawn;
    while (int(order.size()) < count) {
        int pick = drawOne(cumulative, drawn, random);
        if (pick < 0) break;
        order.push_back(pick);
        drawn.insert(std::upper_bound(drawn.begin(), drawn.end(), pick), pick);
    }
    return order;
}

}  // namespace promotion

#pragma once
// The weighted choice of promoted apps. An app of rank r weighs 6 - r when
// r is not 0 and at most 5 (rank 1 weighs 5, rank 5 weighs 1, a negative
// rank more than 6); rank 0 and ranks of 6 and above weigh nothing. Weights
// are kept as running totals in 64 bits, so no rank can overflow them or
// make the draw allocate in proportion to it.
#include <cstdint>
#include <vector>

namespace engine {
class Random;
}

namespace promotion {

int64_t rankWeight(int32_t rank);

// Running totals of the weights: entry i is the weight of apps 0..i.
std::vector<int64_t> cumulativeWeights(const std::vector<int32_t>& ranks);

// Draws up to `count` different indices. Each draw picks among the indices
// not drawn yet with chances proportional to their weights: the chances of
// drawing again until the pick differs from the earlier ones. Stops early,
// never loops, when no weighted index is left.
std::vector<int> drawDistinct(const std::vector<int64_t>& cumulative, int count, engine::Random& random);

}  // namespace promotion

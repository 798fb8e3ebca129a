#pragma once
// The one seedable uniform random source of the program.
#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    explicit Random(uint64_t seed = std::random_device{}()) : gen_(seed) {}
    void seed(uint64_t s) { gen_.seed(s); }
    // Uniform integer in [lo, hi); lo when the range is empty.
    int32_t range(int32_t lo, int32_t hi) {
        if (hi <= lo) return lo;
        return std::uniform_int_distribution<int32_t>(lo, hi - 1)(gen_);
    }
    // Uniform integer in [lo, hi) that every standard library draws alike
    // from the same seed (the library distributions are not specified to the
    // bit): for what two devices must repeat, such as a match's deal.
    int32_t portableRange(int32_t lo, int32_t hi) {
        if (hi <= lo) return lo;
        const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo);
        // Rejects the top partial block of the 64-bit range, so no value is favoured.
        const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
        uint64_t draw = gen_();
        while (draw >= limit) draw = gen_();
        return static_cast<int32_t>(lo + static_cast<int64_t>(draw % span));
    }
    int64_t range64(int64_t lo, int64_t hi) {
        if (hi <= lo) return lo;
        return std::uniform_int_distribution<int64_t>(lo, hi - 1)(gen_);
    }

private:
    std::mt19937_64 gen_;
};

}  // namespace engine

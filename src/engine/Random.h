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
    int64_t range64(int64_t lo, int64_t hi) {
        if (hi <= lo) return lo;
        return std::uniform_int_distribution<int64_t>(lo, hi - 1)(gen_);
    }

private:
    std::mt19937_64 gen_;
};

}  // namespace engine

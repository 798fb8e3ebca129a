#pragma once
// Per-iteration timing for benchmarks that report a median and a p99 of
// single operations (a frame, a save), not only the mean.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

class FrameTimer {
public:
    template <class F>
    void time(F&& f) {
        auto t0 = std::chrono::steady_clock::now();
        f();
        samples_.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
    void report(benchmark::State& state) {
        if (samples_.empty()) return;
        std::sort(samples_.begin(), samples_.end());
        auto at = [&](double q) { return samples_[static_cast<std::size_t>(q * double(samples_.size() - 1))]; };
        state.counters["median_us"] = at(0.5);
        state.counters["p99_us"] = at(0.99);
        state.counters["max_us"] = samples_.back();
    }

private:
    std::vector<double> samples_;
};

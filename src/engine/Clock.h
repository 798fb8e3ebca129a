#pragma once
// Program time in seconds: real in a window, virtual (exactly 1/60 s per
// frame) in headless runs, so waits cost nothing in tests.
#include <chrono>

namespace engine {

class Clock {
public:
    virtual ~Clock() = default;
    virtual double now() const = 0;
    virtual void frameAdvanced() {}
};

class RealClock : public Clock {
public:
    double now() const override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }

private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

class VirtualClock : public Clock {
public:
    static constexpr double kFrame = 1.0 / 60.0;
    double now() const override { return static_cast<double>(frames_) * kFrame; }
    void frameAdvanced() override { ++frames_; }

private:
    unsigned long long frames_ = 0;
};

}  // namespace engine

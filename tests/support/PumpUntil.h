#pragma once
// Tests against a real server wait in real time: `pump` advances whatever is
// under test (links polled, frames run) until `done` holds or `within` has
// passed, with a short sleep between rounds so the server gets the CPU.
#include <chrono>
#include <functional>
#include <thread>

namespace testsupport {

inline bool pumpUntil(const std::function<void()>& pump, const std::function<bool()>& done,
                      std::chrono::milliseconds within = std::chrono::seconds(10),
                      std::chrono::milliseconds step = std::chrono::milliseconds(2)) {
    const auto end = std::chrono::steady_clock::now() + within;
    while (std::chrono::steady_clock::now() < end) {
        pump();
        if (done()) return true;
        std::this_thread::sleep_for(step);
    }
    return false;
}

}  // namespace testsupport

#pragma once
// Timed routines as C++20 coroutines.
//
//   Routine flight(Node::Handle card) {
//       co_await seconds(0.1);
//       co_await nextFrame();
//       co_await until([&] { return !panelShown(); });
//       co_await otherRoutine();   // runs it to its end, then continues
//   }
//
// A routine started with Node::startRoutine runs at once up to its first wait
// and is then resumed by the RoutineScheduler in the frame phase its wait
// names. It is owned by its node and ends with it. Routines must hold handles,
// not raw pointers, to anything that can die while they wait.
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Coroutine.h"
#include "engine/Node.h"

namespace engine {

class Routine {
public:
    struct promise_type;
    using Handle = co::coroutine_handle<promise_type>;

    // Symmetric transfer needs tail calls, which WebAssembly has only in
    // recent browsers; there the awaiting routine is resumed directly.
    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
#if defined(__EMSCRIPTEN__)
        void await_suspend(Handle h) noexcept {
            if (auto next = h.promise().continuation) next.resume();
        }
#else
        co::coroutine_handle<> await_suspend(Handle h) noexcept {
            auto next = h.promise().continuation;
            return next ? next : co::noop_coroutine();
        }
#endif
        void await_resume() noexcept {}
    };

    struct promise_type {
        co::coroutine_handle<> continuation;
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        co::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            reset();
            h_ = o.h_;
            o.h_ = nullptr;
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() { reset(); }

    bool valid() const { return static_cast<bool>(h_); }
    bool done() const { return !h_ || h_.done(); }

    // Awaiting a routine runs it as a sub-routine of the awaiting one.
    bool await_ready() const { return done(); }
#if defined(__EMSCRIPTEN__)
    void await_suspend(co::coroutine_handle<> parent) {
        h_.promise().continuation = parent;
        h_.resume();
    }
#else
    co::coroutine_handle<> await_suspend(co::coroutine_handle<> parent) {
        h_.promise().continuation = parent;
        return h_;
    }
#endif
    void await_resume() {}

private:
    friend class RoutineScheduler;
    void reset() {
        if (h_) h_.destroy();
        h_ = nullptr;
    }
    Handle h_;
};

// What a suspended routine waits for.
struct Wait {
    enum class Kind { Seconds, NextFrame, EndOfFrame, Until };
    Kind kind = Kind::NextFrame;
    double seconds = 0;
    std::function<bool()> predicate;

    bool await_ready() const noexcept { return false; }
    void await_suspend(co::coroutine_handle<> h);
    void await_resume() const noexcept {}
};

inline Wait seconds(double s) { return Wait{Wait::Kind::Seconds, s, {}}; }
inline Wait nextFrame() { return Wait{Wait::Kind::NextFrame, 0, {}}; }
inline Wait endOfFrame() { return Wait{Wait::Kind::EndOfFrame, 0, {}}; }
inline Wait until(std::function<bool()> pred) { return Wait{Wait::Kind::Until, 0, std::move(pred)}; }

// Resumes suspended routines; one per engine.
class RoutineScheduler {
public:
    RoutineId start(Routine routine, Node::Handle owner, double now, uint64_t frame);
    void stop(RoutineId id);
    bool running(RoutineId id) const;
    std::size_t count() const;
    // Seconds from `now` until a routine must be resumed: 0 when one waits
    // for a frame or a condition, infinity when none waits at all.
    double secondsToNextWake(double now) const;

    // Frame phases.
    void resumeDue(double now, uint64_t frame);  // seconds, next frame, until
    void resumeEndOfFrame(double now, uint64_t frame);
    void clear();

private:
    struct Record {
        RoutineId id = 0;
        Routine top;
        Node::Handle owner;
        bool hasOwner = false;
        co::coroutine_handle<> leaf;  // the innermost suspended coroutine
        Wait wait;
        double wakeAt = 0;
        uint64_t waitFrame = 0;        // frame in which the wait began
        bool waitInEndPhase = false;   // the wait began during the end-of-frame phase
        bool executing = false;
        bool stopRequested = false;
    };
    friend struct Wait;
    void resume(Record& r, double now, uint64_t frame);
    bool due(const Record& r, double now, uint64_t frame, bool endOfFrame) const;
    void sweep();

    std::vector<std::unique_ptr<Record>> records_;
    RoutineId nextId_ = 1;
    Record* current_ = nullptr;
    double now_ = 0;
    uint64_t frame_ = 0;
    bool inEndOfFramePhase_ = false;
    static RoutineScheduler* active_;
};

}  // namespace engine

/*
 * Keeps one record per started routine and resumes the innermost suspended coroutine of each when
 * its wait is over. Awaiting a Wait finds the record through active_ and current_, which resume()
 * sets around each resumption, and stores the wait there. resumeDue() serves waits for time, frame
 * or condition and resumeEndOfFrame() the rest; both end in sweep(), which erases ended records.
 * The frame number passed in must grow, since waits of the first group are never due in the frame
 * they began.
 */
#include "engine/Routine.h"

#include <algorithm>
#include <limits>

#include "engine/Log.h"

namespace engine {

RoutineScheduler* RoutineScheduler::active_ = nullptr;

void Routine::promise_type::unhandled_exception() {
    try {
        // Rethrows only to learn the exception's type. It is swallowed here, so the coroutine goes
        // on to its final suspend and a routine awaiting it continues as after a normal end.
        throw;
    } catch (const std::exception& e) {
        logError(std::string("routine ended by an exception: ") + e.what());
    } catch (...) {
        logError("routine ended by an unknown exception");
    }
}

void Wait::await_suspend(co::coroutine_handle<> h) {
    RoutineScheduler* s = RoutineScheduler::active_;
    if (!s || !s->current_) {
        logError("a routine waited outside the scheduler; it will never resume");
        return;
    }
    auto& r = *s->current_;
    // With nested routines h is the inner one, so the next resume goes straight to it and not to
    // the top routine.
    r.leaf = h;
    r.wait = std::move(*this);
    r.wakeAt = s->now_ + r.wait.seconds;
    r.waitFrame = s->frame_;
    r.waitInEndPhase = s->inEndOfFramePhase_;
}

RoutineId RoutineScheduler::start(Routine routine, Node::Handle owner, double now, uint64_t frame) {
    if (!routine.valid()) return 0;
    auto rec = std::make_unique<Record>();
    rec->id = nextId_++;
    rec->hasOwner = !owner.expired();
    rec->owner = std::move(owner);
    rec->leaf = routine.h_;
    rec->top = std::move(routine);
    Record& r = *rec;
    records_.push_back(std::move(rec));
    resume(r, now, frame);
    return r.id;
}

void RoutineScheduler::resume(Record& r, double now, uint64_t frame) {
    // Saved and put back below because a running routine may start another, which nests a second
    // resume() inside this one.
    RoutineScheduler* prevActive = active_;
    Record* prevCurrent = current_;
    double prevNow = now_;
    uint64_t prevFrame = frame_;
    active_ = this;
    current_ = &r;
    now_ = now;
    frame_ = frame;
    auto leaf = r.leaf;
    // Cleared first so that a null leaf after the call means no new Wait was reached; such a
    // routine could never be woken and is ended below.
    r.leaf = nullptr;
    r.executing = true;
    leaf.resume();
    r.executing = false;
    active_ = prevActive;
    current_ = prevCurrent;
    now_ = prevNow;
    frame_ = prevFrame;
    if (r.top.done() || r.stopRequested || !r.leaf) {
        r.top.reset();
        r.leaf = nullptr;
    }
}

bool RoutineScheduler::due(const Record& r, double now, uint64_t frame, bool endPhase) const {
    if (!r.leaf) return false;
    if (r.wait.kind == Wait::Kind::EndOfFrame) {
        if (!endPhase) return false;
        // A wait begun earlier in frame 7 is due at the end of frame 7; one begun in that end
        // phase is due in frame 8, so a loop of such waits runs once per frame.
        return !r.waitInEndPhase || frame > r.waitFrame;
    }
    if (endPhase || frame <= r.waitFrame) return false;
    switch (r.wait.kind) {
        case Wait::Kind::Seconds: return now + 1e-9 >= r.wakeAt;
        case Wait::Kind::NextFrame: return true;
        case Wait::Kind::Until: return !r.wait.predicate || r.wait.predicate();
        default: return false;
    }
}

void RoutineScheduler::resumeDue(double now, uint64_t frame) {
    inEndOfFramePhase_ = false;
    // Indexed, because a resumed routine may start others and grow records_. The Record references
    // survive that, as each record has its own allocation.
    for (std::size_t i = 0; i < records_.size(); ++i) {
        Record& r = *records_[i];
        if (r.hasOwner) {
            auto owner = r.owner.lock();
            if (!owner || owner->destroyPending()) {
                r.top.reset();
                r.leaf = nullptr;
                continue;
            }
        }
        if (due(r, now, frame, false)) resume(r, now, frame);
    }
    sweep();
}

void RoutineScheduler::resumeEndOfFrame(double now, uint64_t frame) {
    inEndOfFramePhase_ = true;
    for (std::size_t i = 0; i < records_.size(); ++i) {
        Record& r = *records_[i];
        if (due(r, now, frame, true)) resume(r, now, frame);
    }
    inEndOfFramePhase_ = false;
    sweep();
}

void RoutineScheduler::stop(RoutineId id) {
    for (auto& r : records_) {
        if (r->id != id) continue;
        if (r->executing) {
            // Destroying a coroutine while it executes is undefined, so resume() does it once
            // control is back.
            r->stopRequested = true;  // ends when it next suspends
        } else {
            r->top.reset();
            r->leaf = nullptr;
        }
    }
}

bool RoutineScheduler::running(RoutineId id) const {
    return std::any_of(records_.begin(), records_.end(),
                       [&](const auto& r) { return r->id == id && r->top.valid(); });
}

std::size_t RoutineScheduler::count() const {
    return std::count_if(records_.begin(), records_.end(), [](const auto& r) { return r->top.valid(); });
}

double RoutineScheduler::secondsToNextWake(double now) const {
    double soonest = std::numeric_limits<double>::infinity();
    for (const auto& r : records_) {
        if (!r->top.valid() || r->stopRequested) continue;
        if (r->wait.kind != Wait::Kind::Seconds) return 0;
        soonest = std::min(soonest, std::max(0.0, r->wakeAt - now));
    }
    return soonest;
}

void RoutineScheduler::sweep() {
    if (current_) return;  // never erase under a running routine
    records_.erase(std::remove_if(records_.begin(), records_.end(),
                                  [](const auto& r) { return !r->top.valid(); }),
                   records_.end());
}

void RoutineScheduler::clear() {
    for (auto& r : records_) {
        r->top.reset();
        r->leaf = nullptr;
    }
    sweep();
}

}  // namespace engine

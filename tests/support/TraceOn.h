#pragma once
// Turns the log's trace on for as long as it lives, for tests that read the
// trace lines (the log writes only warnings and errors by default).
#include "engine/Log.h"

namespace testsupport {

struct TraceOn {
    bool previous = engine::setTraceEnabled(true);
    TraceOn() = default;
    TraceOn(const TraceOn&) = delete;
    TraceOn& operator=(const TraceOn&) = delete;
    ~TraceOn() { engine::setTraceEnabled(previous); }
};

}  // namespace testsupport

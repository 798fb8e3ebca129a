#pragma once
// The diagnostic log: one plain line per message on stderr, no level.
// Tests can capture lines with a sink.
#include <functional>
#include <string>

namespace engine {

void log(const std::string& line);

// Replaces where lines go (nullptr restores stderr). Returns the previous sink.
using LogSink = std::function<void(const std::string&)>;
LogSink setLogSink(LogSink sink);

}  // namespace engine

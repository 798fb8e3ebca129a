#pragma once
// The diagnostic log: one line per message on stderr (in the browser, the
// console). Three levels: the trace is a developer's running commentary (what
// a handler did, each save, each move checked), off unless asked for with
// setTraceEnabled; warnings (a fault handled: bad input, a refused feed, a
// store that cannot be written) and errors (something the game cannot do)
// are always written. A line is cut to kMostLogLineChars and control
// characters become spaces, so one message is one readable line whatever
// text it quotes. Tests can capture the lines that pass with a sink.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Trace, Warning, Error };

void logTrace(const std::string& line);
void logWarning(const std::string& line);
void logError(const std::string& line);
void log(LogLevel level, const std::string& line);

// Off at start. Returns the previous setting.
bool setTraceEnabled(bool on);
bool traceEnabled();

inline constexpr std::size_t kMostLogLineChars = 300;

// `text` as it is written: control characters as spaces, cut (at a UTF-8
// character boundary) with a note of how much was left out.
std::string logLineOf(std::string_view text);

// Replaces where lines go (nullptr restores stderr). Returns the previous sink.
using LogSink = std::function<void(const std::string&)>;
LogSink setLogSink(LogSink sink);

}  // namespace engine

/*
 * Turns each message into one bounded line and hands it to the installed sink or, without one, to
 * the platform's output. The level functions all go through log(), which drops trace messages
 * while tracing is off. The sink and the trace switch are process-wide state.
 */
#include "engine/Log.h"

#include <cstdio>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {

namespace {

LogSink& sink() {
    static LogSink current;
    return current;
}

bool& traceOn() {
    static bool on = false;
    return on;
}

// UTF-8 continuation bytes have the bit form 10xxxxxx, which is what the mask tests.
bool continuesCharacter(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

void write(LogLevel level, const std::string& line) {
#ifdef __EMSCRIPTEN__
    // The browser's console has levels of its own: the trace stays out of
    // the default view, errors are marked as such.
    switch (level) {
        case LogLevel::Trace: EM_ASM({ console.debug(UTF8ToString($0)); }, line.c_str()); return;
        case LogLevel::Warning: EM_ASM({ console.warn(UTF8ToString($0)); }, line.c_str()); return;
        case LogLevel::Error: EM_ASM({ console.error(UTF8ToString($0)); }, line.c_str()); return;
    }
#else
    (void)level;
    std::fputs(line.c_str(), stderr);
    std::fputc('\n', stderr);
#endif
}

}  // namespace

std::string logLineOf(std::string_view text) {
    std::string line;
    const bool cut = text.size() > kMostLogLineChars;
    std::string note;
    std::size_t keep = text.size();
    if (cut) {
        note = " ... (" + std::to_string(text.size()) + " characters, cut)";
        // The note counts towards the limit: for 1000 bytes it takes 27, leaving 273 for text.
        // Stepping back over continuation bytes then keeps a character from being split, so the
        // line may end slightly shorter.
        keep = kMostLogLineChars - note.size();
        while (keep > 0 && continuesCharacter(text[keep])) --keep;
    }
    line.reserve(keep + note.size());
    for (std::size_t i = 0; i < keep; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // Bytes from 0x80 up pass unchanged, which keeps multi-byte characters intact.
        line += (c < 0x20 || c == 0x7F) ? ' ' : text[i];
    }
    return line + note;
}

void log(LogLevel level, const std::string& text) {
    // Tested before formatting, so a disabled trace costs little and does not reach the sink
    // either.
    if (level == LogLevel::Trace && !traceOn()) return;
    const std::string line = logLineOf(text);
    if (sink()) {
        sink()(line);
        return;
    }
    write(level, line);
}

void logTrace(const std::string& line) { log(LogLevel::Trace, line); }
void logWarning(const std::string& line) { log(LogLevel::Warning, line); }
void logError(const std::string& line) { log(LogLevel::Error, line); }

bool setTraceEnabled(bool on) {
    const bool previous = traceOn();
    traceOn() = on;
    return previous;
}

bool traceEnabled() { return traceOn(); }

LogSink setLogSink(LogSink next) {
    LogSink previous = std::move(sink());
    sink() = std::move(next);
    return previous;
}

}  // namespace engine

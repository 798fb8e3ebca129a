#include "engine/Log.h"

#include <cstdio>

namespace engine {

namespace {
LogSink& sink() {
    static LogSink current;
    return current;
}
}  // namespace

void log(const std::string& line) {
    if (sink()) {
        sink()(line);
        return;
    }
    std::fputs(line.c_str(), stderr);
    std::fputc('\n', stderr);
}

LogSink setLogSink(LogSink next) {
    LogSink previous = std::move(sink());
    sink() = std::move(next);
    return previous;
}

}  // namespace engine

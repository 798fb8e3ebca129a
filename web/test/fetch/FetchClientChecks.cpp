// FetchHttpClient in a real browser: a table of requests against the routes
// web/test/fetch.js serves on loopback, each with the outcome it must have.
// The page gets the outcomes as window.fetchResults; fetch.js compares them.
// Arguments: the base address of the test server and of a second origin.
#include <emscripten.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/http/FetchHttpClient.h"

namespace {

using engine::HttpLimits;
using engine::HttpResponse;
using nlohmann::json;

// What became of one request. called stays false until the callback runs, which tells a request
// that got no answer from one that got an error.
struct Outcome {
    std::string name;
    bool called = false;
    HttpResponse response;
};

struct Checks {
    std::unique_ptr<engine::HttpClient> client = engine::makeFetchHttpClient();
    // Held by pointer because callbacks keep references to the outcomes while the vector still
    // grows.
    std::vector<std::unique_ptr<Outcome>> outcomes;
    std::vector<std::string> logLines;
    double startedAt = 0;
    bool reported = false;
};
// Global because the frame callback takes no arguments and the requests outlast the call that
// starts them.
Checks checks;

HttpLimits limits(long connectMs, long totalMs, std::size_t maxBytes) {
    HttpLimits l;
    l.connectTimeoutMs = connectMs;
    l.totalTimeoutMs = totalMs;
    l.maxBodyBytes = maxBytes;
    return l;
}

Outcome& expectOutcome(const std::string& name) {
    checks.outcomes.push_back(std::make_unique<Outcome>());
    checks.outcomes.back()->name = name;
    return *checks.outcomes.back();
}

// Enters the outcome before sending, so a request whose callback does not run is still reported,
// with called false. Returns the id that cancel() takes.
uint64_t request(const std::string& name, const std::string& url, HttpLimits l = {}) {
    Outcome& out = expectOutcome(name);
    return checks.client->get(url, [&out](const HttpResponse& r) {
        out.called = true;
        out.response = r;
    }, l);
}

void start(const std::string& base, const std::string& other) {
    request("text", base + "text");
    request("notFound", base + "missing");
    request("bytes", base + "bytes");
    // The limits are set so that a particular one runs out first: here 300 ms to connect against
    // 5000 in total, in the next request 600 ms in total against 2000 to connect.
    request("noAnswer", base + "stall", limits(300, 5000, 1 << 20));
    request("slowBody", base + "drip", limits(2000, 600, 1 << 20));
    request("declaredTooLarge", base + "big", limits(2000, 5000, 1000));
    request("streamedTooLarge", base + "big-chunked", limits(2000, 5000, 1000));
    request("otherOriginRefused", other + "text");
    request("otherOriginAllowed", other + "cors-text");
    uint64_t cancelled = request("cancelled", base + "slow");
    // Cancelled before the first poll, so its outcome must keep called at false.
    checks.client->cancel(cancelled);
    // A callback may start the next request.
    Outcome& chained = expectOutcome("chained");
    // base is captured by value, because the string start() refers to is a temporary that may be
    // gone when the callback runs. The first answer is ignored; the outcome records the second.
    checks.client->get(base + "text", [&chained, base](const HttpResponse&) {
        checks.client->get(base + "bytes", [&chained](const HttpResponse& r) {
            chained.called = true;
            chained.response = r;
        });
    });
}

void report() {
    json results = json::array();
    for (const auto& o : checks.outcomes) {
        const HttpResponse& r = o->response;
        std::vector<int> head;
        // The cast keeps bytes from 128 up positive, so 0xFF is reported as 255 and not as -1.
        for (std::size_t i = 0; i < r.body.size() && i < 8; ++i) head.push_back(static_cast<unsigned char>(r.body[i]));
        results.push_back({{"name", o->name}, {"called", o->called}, {"ok", r.ok}, {"status", r.status},
                           {"size", r.body.size()}, {"head", head}, {"error", r.error},
                           {"text", r.body.size() < 64 ? r.body : std::string()}});
    }
    json all = {{"results", results}, {"pending", checks.client->pending()}, {"log", checks.logLines}};
    // The dumped string lives until the end of this statement, which is enough, as the script
    // copies and parses it at once.
    EM_ASM({ window.fetchResults = JSON.parse(UTF8ToString($0)); }, all.dump().c_str());
}

// Polls the client once per frame and reports when all but the cancelled request have answered and
// 1500 ms have gone by. After 10 seconds it reports regardless, so a request that hangs shows up
// as not called instead of blocking the page.
void frame() {
    checks.client->poll();
    bool waiting = false;
    for (const auto& o : checks.outcomes)
        if (!o->called && o->name != "cancelled") waiting = true;
    // The cancelled request answers after 300 ms; give its callback time to (wrongly) run.
    if ((!waiting && emscripten_get_now() - checks.startedAt > 1500) || emscripten_get_now() - checks.startedAt > 10000) {
        report();
        emscripten_cancel_main_loop();
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        engine::logError("usage: fetch checks need the test server's two base addresses");
        return 2;
    }
    // Set before the first request, so that what the client logs while starting one is kept as
    // well.
    engine::setLogSink([](const std::string& line) { checks.logLines.push_back(line); });
    checks.startedAt = emscripten_get_now();
    start(argv[1], argv[2]);
    // Zero leaves the pace to the browser's animation frames; the 1 keeps control from coming back
    // to main, so nothing placed after this call would run.
    emscripten_set_main_loop(frame, 0, 1);
}

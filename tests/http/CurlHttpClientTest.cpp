// The curl client against a real server on loopback.
#include "engine/Log.h"
#include "engine/http/CurlHttpClient.h"
#include "engine/http/CurlLibrary.h"
#include "engine/http/HttpClient.h"
#include "support/LoopbackServer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <dlfcn.h>

namespace {

using namespace std::chrono_literals;
using engine::HttpLimits;
using engine::HttpResponse;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// Drives one client as a frame loop would and keeps what it logs. Answers arrive only while poll()
// runs, so a test starts requests, polls until its condition holds and then looks at the results.
// Each test gets its own server and client.
class CurlHttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Keeps the previous sink, because this one writes into the fixture.
        previousSink_ = engine::setLogSink([this](const std::string& line) { logLines.push_back(line); });
    }
    // Runs before the members are destroyed, so no line logged while the client goes down reaches
    // logLines.
    void TearDown() override { engine::setLogSink(previousSink_); }

    // Raises the flag around the call, so that a callback can tell whether it was run from poll()
    // or from somewhere else.
    void pollOnce() {
        insidePoll = true;
        client->poll();
        insidePoll = false;
    }

    // Polls like a frame loop until `done` holds (or a generous deadline);
    // returns the longest single poll() call.
    std::chrono::steady_clock::duration pollUntil(const std::function<bool()>& done,
                                                  std::chrono::milliseconds deadline = 10s) {
        std::chrono::steady_clock::duration longest{0};
        const auto giveUp = std::chrono::steady_clock::now() + deadline;
        // The condition is tested before the first poll, so nothing is polled if it already holds.
        while (!done() && std::chrono::steady_clock::now() < giveUp) {
            const auto before = std::chrono::steady_clock::now();
            pollOnce();
            longest = std::max(longest, std::chrono::steady_clock::now() - before);
            // Lies outside the measured span: the pause spares the processor and does not count as
            // time spent in poll().
            std::this_thread::sleep_for(1ms);
        }
        // Records the failure but goes on, so the caller gets its value and must cope with a
        // condition that was not met.
        EXPECT_TRUE(done()) << "gave up waiting";
        return longest;
    }

    // Turns one request into a blocking call. After a timeout, already recorded by pollUntil(), it
    // returns an empty response so that the checks that follow have something to read.
    HttpResponse fetch(const std::string& url, HttpLimits limits = {}) {
        std::optional<HttpResponse> response;
        client->get(url, [&](const HttpResponse& r) { response = r; }, limits);
        pollUntil([&] { return response.has_value(); });
        return response.value_or(HttpResponse{});
    }

    // The exact line expected in the log for a failed request; the error text is the same one the
    // callback received.
    std::string failureLine(const std::string& url, const HttpResponse& response) const {
        return "HTTP GET " + url + " failed: " + response.error;
    }

    // Declared before the client so the client (and its connections) goes first.
    testsupport::LoopbackServer server;
    std::unique_ptr<engine::HttpClient> client = engine::makeCurlHttpClient();
    std::vector<std::string> logLines;
    bool insidePoll = false;

private:
    engine::LogSink previousSink_;
};

TEST_F(CurlHttpClientTest, TextBodyArrivesInsidePollOnTheCallingThread) {
    server.serve("/hello", "hello, table", "text/plain");
    std::optional<HttpResponse> response;
    bool ranInsidePoll = false;
    std::thread::id callbackThread;

    // The callback notes the flag and its thread, to show later that it ran inside poll() and not
    // on a thread of the client's.
    const uint64_t id = client->get(server.url("/hello"), [&](const HttpResponse& r) {
        response = r;
        ranInsidePoll = insidePoll;
        callbackThread = std::this_thread::get_id();
    });

    EXPECT_NE(id, 0u);
    EXPECT_FALSE(response) << "get() must not run the callback";
    // A request counts as pending from get() until its callback has run, even before the first
    // poll.
    EXPECT_EQ(client->pending(), 1u);
    pollUntil([&] { return response.has_value(); });
    ASSERT_TRUE(response);
    EXPECT_TRUE(response->ok);
    EXPECT_EQ(response->status, 200);
    EXPECT_EQ(response->body, "hello, table");
    EXPECT_THAT(response->error, IsEmpty());
    EXPECT_TRUE(ranInsidePoll);
    EXPECT_EQ(callbackThread, std::this_thread::get_id());
    EXPECT_EQ(client->pending(), 0u);
    EXPECT_THAT(logLines, IsEmpty());
    const auto headers = server.lastRequestHeaders("/hello");
    const auto agent = headers.find("User-Agent");
    ASSERT_NE(agent, headers.end());
    // The version is a string literal from the build, joined to the name at compile time.
    EXPECT_EQ(agent->second, "Quandel/" QUANDEL_VERSION);
}

TEST_F(CurlHttpClientTest, BinaryBytesArriveIntact) {
    // 256,000 bytes with every value from 0 to 255: a zero byte taken as the end of the text, or a
    // changed line ending, would make a difference.
    std::string bytes;
    for (int repeat = 0; repeat < 1000; ++repeat)
        for (int value = 0; value < 256; ++value) bytes.push_back(static_cast<char>(value));
    server.serve("/blob.bin", bytes);

    const HttpResponse response = fetch(server.url("/blob.bin"));

    EXPECT_TRUE(response.ok);
    EXPECT_EQ(response.body.size(), bytes.size());
    // Compares inside EXPECT_TRUE so that a failure does not print both binary bodies.
    EXPECT_TRUE(response.body == bytes) << "body differs from the bytes served";
}

// Here ok means that an HTTP answer came in full; whether it is a 200 or a 500 is for the caller
// to judge by the status.
TEST_F(CurlHttpClientTest, AnyCompletedTransferIsOkWithItsStatus) {
    server.serve("/broken", "oops", "text/plain", 500);
    server.serve("/target", "landed", "text/plain");
    server.redirect("/r1", "/target");
    server.redirect("/r2", "/r1");
    // /r3 leads over /r2 and /r1 to /target, three redirects in all.
    server.redirect("/r3", "/r2");
    struct Case {
        const char* path;
        long status;
        const char* body;
    };
    const Case cases[] = {
        {"/missing", 404, "not found"},
        {"/broken", 500, "oops"},
        {"/r3", 200, "landed"},  // three redirects are followed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const HttpResponse response = fetch(server.url(c.path));
        EXPECT_TRUE(response.ok);
        EXPECT_EQ(response.status, c.status);
        EXPECT_EQ(response.body, c.body);
    }
    // An error status is an answer like the others and is not logged as a failure.
    EXPECT_THAT(logLines, IsEmpty());
}

TEST_F(CurlHttpClientTest, FailuresReportAShortErrorAndLogOneLine) {
    // This server lives just long enough to be given a port; once it is gone, nobody listens at
    // that address.
    std::string closedPort;
    {
        testsupport::LoopbackServer gone;
        closedPort = gone.url("/nobody-listens");
    }
    server.serve("/target", "landed", "text/plain");
    server.redirect("/r1", "/target");
    server.redirect("/r2", "/r1");
    server.redirect("/r3", "/r2");
    // Adds a fourth redirect in front of the three that are followed.
    server.redirect("/r4", "/r3");
    // The rule on allowed schemes must hold for a redirect too, not just for the address passed to
    // get().
    server.redirect("/to-file", "file:///etc/hostname");
    const std::string urls[] = {
        closedPort,
        server.url("/r4"),  // one redirect too many
        server.url("/to-file"),
        "file:///etc/hostname",
        "ftp://127.0.0.1/",
        "",
        "http://",               // no host
        "http://127.0.0.1:99999/",  // no such port number
    };
    for (const std::string& url : urls) {
        SCOPED_TRACE(url);
        // Emptied for each address, so that the check below also proves that there was exactly one
        // line.
        logLines.clear();
        const HttpResponse response = fetch(url);
        EXPECT_FALSE(response.ok);
        // Stays 0 even where the server did answer, as with a refused redirect: a failed request
        // passes on no status.
        EXPECT_EQ(response.status, 0);
        EXPECT_THAT(response.body, IsEmpty());
        EXPECT_THAT(response.error, Not(IsEmpty()));
        EXPECT_THAT(logLines, ElementsAre(failureLine(url, response)));
    }
    // From /r4 the third redirect ends at /r1, and the one from there to /target is not followed.
    EXPECT_EQ(server.hits("/target"), 0) << "a refused redirect must not reach its target";
}

TEST_F(CurlHttpClientTest, BodyCapAllowsExactlyTheCap) {
    // The cap itself is still allowed: 1000 bytes pass, 1001 fail, and the part already received
    // is not handed over.
    const HttpLimits limits{.maxBodyBytes = 1000};
    server.serve("/exact", std::string(1000, 'x'));
    server.serve("/one-more", std::string(1001, 'x'));

    EXPECT_TRUE(fetch(server.url("/exact"), limits).ok);
    const HttpResponse over = fetch(server.url("/one-more"), limits);
    EXPECT_FALSE(over.ok);
    EXPECT_EQ(over.error, "body exceeds 1000 bytes");
    EXPECT_THAT(over.body, IsEmpty());
}

// A body that never ends: the client gives up at the cap and the server sees
// the connection drop long before it could send everything.
TEST_F(CurlHttpClientTest, OversizeDownloadFailsAndStopsEarly) {
    // 64 MiB, where the server stops by itself, so the test ends even if the client reads on.
    constexpr std::size_t kHuge = std::size_t{64} << 20;
    // Atomic because the handler runs on a server thread while the test reads the values on its
    // own.
    std::atomic<std::size_t> sent{0};
    std::atomic<bool> serverGaveUp{false};
    server.handle("/endless", [&](const httplib::Request&, httplib::Response& response) {
        // A chunked answer carries no Content-Length, so the client can find the excess only by
        // counting what arrives.
        response.set_chunked_content_provider("application/octet-stream",
                                              [&](std::size_t offset, httplib::DataSink& sink) {
            static const std::string chunk(16 * 1024, 'z');
            if (offset >= kHuge) {
                sink.done();
                return true;
            }
            // A failed write is how the server learns that the client has closed the connection.
            if (!sink.write(chunk.data(), chunk.size())) {
                serverGaveUp = true;
                return false;
            }
            sent += chunk.size();
            return true;
        });
    });
    const std::string url = server.url("/endless");

    const HttpResponse response = fetch(url, HttpLimits{.maxBodyBytes = 64 * 1024});

    EXPECT_FALSE(response.ok);
    EXPECT_EQ(response.error, "body exceeds 65536 bytes");
    EXPECT_THAT(response.body, IsEmpty());
    EXPECT_THAT(logLines, ElementsAre(failureLine(url, response)));
    // The server notices the closed connection a little after the client has reported its error;
    // only then is the number of bytes sent final.
    pollUntil([&] { return serverGaveUp.load(); });
    // The limit of 16 MiB is far above the cap of 64 KiB because bytes already in socket buffers
    // count as sent.
    EXPECT_LT(sent.load(), kHuge / 4) << "the server kept sending after the cap";
}

// The server announces a huge body and then stalls: only a client that trusts
// the Content-Length can fail at once instead of waiting for the timeout.
TEST_F(CurlHttpClientTest, AnnouncedOversizeBodyIsRefusedBeforeItArrives) {
    server.handle("/announced", [&](const httplib::Request&, httplib::Response& response) {
        // Announces 1 GiB and delivers nothing. The sleep ends early when the server stops, so the
        // end of the test does not wait for it.
        response.set_content_provider(std::size_t{1} << 30, "application/octet-stream",
                                      [&](std::size_t, std::size_t, httplib::DataSink&) {
                                          server.sleepUnlessStopping(10s);
                                          return false;
                                      });
    });

    // With a timeout of 3 s, a client that waited for the body would fail as well, but with
    // another error than the one checked below.
    const HttpResponse response =
        fetch(server.url("/announced"), HttpLimits{.totalTimeoutMs = 3000, .maxBodyBytes = 64 * 1024});

    EXPECT_FALSE(response.ok);
    EXPECT_EQ(response.error, "body exceeds 65536 bytes");
}

TEST_F(CurlHttpClientTest, SlowServerTimesOutWhilePollNeverBlocks) {
    server.serve("/slow", "too late", "text/plain");
    // Far longer than the 300 ms allowed, so the answer cannot win the race.
    server.delay("/slow", 10s);
    std::optional<HttpResponse> response;
    client->get(server.url("/slow"), [&](const HttpResponse& r) { response = r; },
                HttpLimits{.totalTimeoutMs = 300});

    // The value is the longest single poll() call, not the time the whole request took.
    const auto longestPoll = std::chrono::duration_cast<std::chrono::milliseconds>(
        pollUntil([&] { return response.has_value(); }));

    ASSERT_TRUE(response);
    EXPECT_FALSE(response->ok);
    EXPECT_THAT(response->error, HasSubstr("timed out"));
    // A blocking poll would wait the whole 300 ms timeout; the margin below
    // that only absorbs scheduling noise on a loaded machine.
    EXPECT_LT(longestPoll.count(), 200) << "poll() must not wait for the network";
}

TEST_F(CurlHttpClientTest, CancelledRequestsNeverCallBack) {
    server.serve("/slow", "late", "text/plain");
    server.delay("/slow", 200ms);
    int cancelledCalls = 0;

    // Covers a request cancelled before poll() has had any chance to work on it.
    const uint64_t beforeAnyPoll = client->get(server.url("/slow"), [&](const HttpResponse&) { ++cancelledCalls; });
    client->cancel(beforeAnyPoll);
    const uint64_t inFlight = client->get(server.url("/slow"), [&](const HttpResponse&) { ++cancelledCalls; });
    // Waits until the server has the request, so that the next cancel meets a transfer already
    // under way.
    pollUntil([&] { return server.hits("/slow") == 1; });
    client->cancel(inFlight);
    client->cancel(inFlight);  // twice, and unknown ids, are harmless
    client->cancel(987654);
    EXPECT_EQ(client->pending(), 0u);

    // Issued after the cancelled one reached the server, with the same delay:
    // once this answers, the cancelled answer has had its chance to arrive.
    std::optional<HttpResponse> later;
    client->get(server.url("/slow"), [&](const HttpResponse& r) { later = r; });
    pollUntil([&] { return later.has_value(); });

    EXPECT_TRUE(later && later->ok);
    EXPECT_EQ(cancelledCalls, 0);
    EXPECT_EQ(client->pending(), 0u);
}

TEST_F(CurlHttpClientTest, RequestsRunInParallel) {
    constexpr int kRequests = 4;
    std::atomic<int> arrived{0};
    // Each answer waits until all requests are at the server at once.
    server.handle("/gate", [&](const httplib::Request&, httplib::Response& response) {
        ++arrived;
        const auto giveUp = std::chrono::steady_clock::now() + 5s;
        // Holds the answer back until all four are here. A client that sent them one after another
        // would get "alone" after 5 s instead of hanging.
        while (arrived < kRequests && std::chrono::steady_clock::now() < giveUp &&
               server.sleepUnlessStopping(1ms)) {
        }
        response.set_content(arrived >= kRequests ? "together" : "alone", "text/plain");
    });
    std::vector<std::string> bodies;
    for (int i = 0; i < kRequests; ++i)
        client->get(server.url("/gate"), [&](const HttpResponse& r) { bodies.push_back(r.body); });
    // All four are pending at once, before any poll.
    EXPECT_EQ(client->pending(), static_cast<std::size_t>(kRequests));

    pollUntil([&] { return bodies.size() == kRequests; });

    EXPECT_THAT(bodies, ElementsAre("together", "together", "together", "together"));
}

TEST_F(CurlHttpClientTest, SequentialRequestsReuseTheConnection) {
    // The handler runs on server threads, so the list is locked there and again when the test
    // reads it.
    std::mutex mutex;
    std::vector<int> clientPorts;
    server.handle("/who", [&](const httplib::Request& request, httplib::Response& response) {
        std::lock_guard lock(mutex);
        // The client's own port names the connection: a second connection would come from a
        // different one.
        clientPorts.push_back(request.remote_port);
        response.set_content("you", "text/plain");
    });

    fetch(server.url("/who"));
    fetch(server.url("/who"));

    std::lock_guard lock(mutex);
    ASSERT_EQ(clientPorts.size(), 2u);
    EXPECT_EQ(clientPorts[0], clientPorts[1]);
}

TEST_F(CurlHttpClientTest, CallbacksMayStartAndCancelRequests) {
    server.serve("/a", "a", "text/plain");
    server.serve("/b", "b", "text/plain");
    // Each callback cancels the other request: whether both finish in the same
    // poll() or not, exactly one callback runs.
    const std::pair<std::string, std::string> pairs[] = {
        {server.url("/a"), server.url("/b")},
        {"gopher://127.0.0.1/", "ftp://127.0.0.1/"},  // both fail in the first poll()
    };
    for (const auto& [first, second] : pairs) {
        SCOPED_TRACE(first);
        int calls = 0;
        uint64_t idA = 0, idB = 0;
        // The ids are captured by reference because idB is not known yet. Since get() runs no
        // callback, both are set before the first callback reads them.
        idA = client->get(first, [&](const HttpResponse&) { ++calls; client->cancel(idB); });
        idB = client->get(second, [&](const HttpResponse&) { ++calls; client->cancel(idA); });
        pollUntil([&] { return client->pending() == 0; });
        // In the second pair both requests have failed by the time the first callback runs, so its
        // cancel must also hold back a result that is already waiting for delivery.
        EXPECT_EQ(calls, 1);
    }

    // A chain where each callback starts the next request.
    std::vector<std::string> chain;
    // Passes itself on by reference and so must outlive the chain. After "a" the size is 1, which
    // asks for /b; at 2 it asks for /a; at 3 it stops.
    std::function<void(const HttpResponse&)> next = [&](const HttpResponse& r) {
        chain.push_back(r.body);
        if (chain.size() < 3) client->get(server.url(chain.size() % 2 ? "/b" : "/a"), next);
    };
    client->get(server.url("/a"), next);
    // Also waits for pending() to reach 0, which shows that the last callback started nothing
    // more.
    pollUntil([&] { return chain.size() == 3 && client->pending() == 0; });
    EXPECT_THAT(chain, ElementsAre("a", "b", "a"));
}

TEST_F(CurlHttpClientTest, DestroyingTheClientRunsNoCallbacks) {
    server.serve("/slow", "late", "text/plain");
    server.delay("/slow", 200ms);
    int calls = 0;
    for (int i = 0; i < 3; ++i) client->get(server.url("/slow"), [&](const HttpResponse&) { ++calls; });
    // All three have reached the server, so the client is destroyed with transfers open, not just
    // with a queue.
    pollUntil([&] { return server.hits("/slow") == 3; });

    // Done by hand rather than left to the fixture, so that calls can be checked after the
    // destructor has finished.
    client.reset();

    EXPECT_EQ(calls, 0);
}

TEST_F(CurlHttpClientTest, ACallbackMayDestroyTheClient) {
    int calls = 0;
    // Runs inside client->poll(), which therefore returns into an object that no longer exists:
    // after a callback it must not touch its members or go on to the next result.
    auto destroyClient = [&](const HttpResponse&) {
        ++calls;
        client.reset();
    };
    // Both fail in the same poll(); the first callback takes the client with it.
    client->get("gopher://127.0.0.1/", destroyClient);
    client->get("ftp://127.0.0.1/", destroyClient);
    // The loop that follows looks at the pointer before each poll(), since the call before may
    // have removed the client.
    const auto giveUp = std::chrono::steady_clock::now() + 10s;
    while (client && std::chrono::steady_clock::now() < giveUp) client->poll();

    EXPECT_EQ(calls, 1);
}

TEST_F(CurlHttpClientTest, NonPositiveTimeoutsFallBackToDefaultsWithALogLine) {
    server.serve("/hello", "hello", "text/plain");

    // Both timeouts are out of range, yet one line covers them, and the request goes ahead with
    // the defaults.
    const HttpResponse response = fetch(server.url("/hello"), HttpLimits{.connectTimeoutMs = 0, .totalTimeoutMs = -5});

    EXPECT_TRUE(response.ok);
    EXPECT_EQ(response.body, "hello");
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_THAT(logLines[0], HasSubstr("timeouts must be positive"));
}

}  // namespace

// libcurl is opened at the first request. A file that cannot serve as
// libcurl makes that request, and every later one, fail: one error line says
// why, then each request logs its failure as any other.
TEST_F(CurlHttpClientTest, UnusableLibcurlFailsEveryRequestAndSaysWhyOnce) {
    struct Case {
        const char* file;
        // A piece of text that the logged reason must contain.
        const char* why;
    };
    const Case cases[] = {
        {QUANDEL_TEST_DIR "/http/no-such-libcurl.so.4", "No such file"},
        {QUANDEL_TEST_DIR "/http/CurlHttpClientTest.cpp", "CurlHttpClientTest.cpp"},  // not a library
        {"libc.so.6", "curl_global_init"},  // a library without curl's functions
    };
    server.serve("/hello", "hello", "text/plain");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        logLines.clear();
        // A new client for each case, because one that has failed to load its library does not try
        // again.
        client = engine::makeCurlHttpClient(engine::CurlClientOptions{.library = c.file});

        const HttpResponse first = fetch(server.url("/hello"));
        // Fails like the first but must not repeat the reason: one line for the library and one
        // for each request make three.
        const HttpResponse second = fetch(server.url("/hello"));

        for (const HttpResponse& response : {first, second}) {
            EXPECT_FALSE(response.ok);
            EXPECT_THAT(response.error, HasSubstr("cannot be loaded"));
        }
        // Stops the test here if the count is wrong, since the checks below index into the list.
        ASSERT_EQ(logLines.size(), 3u);
        EXPECT_THAT(logLines[0], HasSubstr("HTTP client: " + std::string(c.file) + " cannot be loaded"));
        EXPECT_THAT(logLines[0], HasSubstr(c.why));
        EXPECT_THAT(logLines[0], HasSubstr("every request will fail"));
        EXPECT_EQ(logLines[1], failureLine(server.url("/hello"), first));
        EXPECT_EQ(logLines[2], failureLine(server.url("/hello"), second));
        // A file that did open but lacks the functions, as libc does, must not be left open
        // either.
        EXPECT_FALSE(engine::curl_library::isOpen());
    }
    // The requests failed before anything was sent.
    EXPECT_EQ(server.hits("/hello"), 0);
}

// Once nothing is in flight for the idle time, libcurl and the libraries it
// brought are unloaded; the next request loads them again.
TEST_F(CurlHttpClientTest, IdleClientUnloadsLibcurlAndTheNextRequestLoadsItAgain) {
    server.serve("/hello", "hello", "text/plain");
    server.serve("/slow", "slow", "text/plain");
    // Keeps the first request in flight over many polls, which must not count as idle although the
    // idle time is 0.
    server.delay("/slow", 100ms);
    client = engine::makeCurlHttpClient(engine::CurlClientOptions{.closeWhenIdleFor = 0ms});
    auto libcurlMapped = [] {
        // RTLD_NOLOAD gives a handle only if the library is already in the process and does not
        // load it. The handle still counts as a use, so without the dlclose() the probe itself
        // would keep libcurl mapped.
        void* handle = dlopen(engine::curl_library::kDefaultFile, RTLD_NOW | RTLD_NOLOAD);
        if (handle) dlclose(handle);
        return handle != nullptr;
    };
    EXPECT_FALSE(libcurlMapped()) << "nothing may load libcurl before the first request";

    // The second round starts with libcurl unloaded, so its success shows that it was loaded
    // again.
    for (const char* path : {"/slow", "/hello"}) {
        SCOPED_TRACE(path);
        const HttpResponse response = fetch(server.url(path));  // polls while in flight

        EXPECT_TRUE(response.ok);
        // Each body is its path without the slash, "slow" for "/slow".
        EXPECT_EQ(response.body, std::string(path).substr(1));
        // fetch() returns right after the poll that delivered the answer; this one finds nothing
        // in flight and gives the client its chance to unload.
        pollOnce();
        EXPECT_FALSE(engine::curl_library::isOpen());
        EXPECT_FALSE(libcurlMapped());
    }
    // Loading and unloading are normal running and leave no line in the log.
    EXPECT_THAT(logLines, IsEmpty());
}

#pragma once
// Asynchronous HTTP GET behind the engine's own interface, so the browser build
// can put fetch() behind it. The desktop implementation uses libcurl's multi
// interface and is polled once per frame; it never blocks the frame.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine {

struct HttpResponse {
    bool ok = false;          // transfer completed (any status)
    long status = 0;          // HTTP status, 0 when no response arrived
    std::string body;         // the body (bytes), empty on failure
    std::string error;        // why the transfer failed, empty when ok
};

struct HttpLimits {
    long connectTimeoutMs = 5000;
    long totalTimeoutMs = 15000;
    std::size_t maxBodyBytes = 1 << 20;  // larger bodies fail with an error
};

class HttpClient {
public:
    using Callback = std::function<void(const HttpResponse&)>;
    virtual ~HttpClient() = default;
    // Starts a GET; `done` runs inside a later poll() on the calling thread.
    // Returns a request id (never 0).
    virtual uint64_t get(const std::string& url, Callback done, HttpLimits limits = {}) = 0;
    // Cancels a request; its callback never runs.
    virtual void cancel(uint64_t id) = 0;
    // Advances transfers and runs callbacks of finished ones. Once per frame.
    virtual void poll() = 0;
    virtual std::size_t pending() const = 0;
};

std::unique_ptr<HttpClient> makeCurlHttpClient();

}  // namespace engine

#pragma once
// HttpClient on the browser's fetch(), for the wasm build; the desktop uses
// CurlHttpClient. fetch() runs its transfers on the browser's event loop
// between frames; finished ones wait on the JavaScript side until poll()
// takes them, so callbacks still run inside poll() on the game's thread.
//
// The browser applies its own rules on top: the server must allow the page's
// origin (CORS), and a page served over https cannot fetch plain http.
#ifdef __EMSCRIPTEN__

#include <memory>
#include <unordered_map>

#include "engine/http/HttpClient.h"

namespace engine {

class FetchHttpClient final : public HttpClient {
public:
    FetchHttpClient();
    ~FetchHttpClient() override;  // aborts every open request
    FetchHttpClient(const FetchHttpClient&) = delete;
    FetchHttpClient& operator=(const FetchHttpClient&) = delete;

    uint64_t get(const std::string& url, Callback done, HttpLimits limits = {}) override;
    void cancel(uint64_t id) override;
    void poll() override;
    std::size_t pending() const override { return requests_.size(); }

private:
    struct Request {
        std::string url;
        Callback done;
    };
    HttpResponse take(uint64_t id) const;

    int client_;  // this client's table of requests on the JavaScript side
    uint64_t nextId_ = 1;
    // Every request whose callback has neither run nor been cancelled.
    std::unordered_map<uint64_t, Request> requests_;
    // Expires when the client is destroyed, so a callback may destroy it.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

std::unique_ptr<HttpClient> makeFetchHttpClient();

}  // namespace engine

#endif

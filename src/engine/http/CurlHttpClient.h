#pragma once
// HttpClient on libcurl's multi interface. One multi handle serves every
// request so connections are reused; poll() only ever calls the non-blocking
// curl_multi_perform, and callbacks run on the thread that calls poll().
// libcurl is opened at the first request and closed again once no request
// has been in flight for a while (CurlLibrary.h); when it cannot be opened,
// that is logged once and every request fails.
#include "engine/http/CurlLibrary.h"
#include "engine/http/CurlTransfer.h"
#include "engine/http/HttpClient.h"

#include <curl/curl.h>

#include <chrono>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

namespace engine {

struct CurlClientOptions {
    // The libcurl to open: a soname or a path.
    std::string library = curl_library::kDefaultFile;
    // How long the client stays without a request in flight before it closes
    // libcurl; the next request opens it again.
    std::chrono::milliseconds closeWhenIdleFor{2000};
};

class CurlHttpClient final : public HttpClient {
public:
    explicit CurlHttpClient(CurlClientOptions options = {});
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    uint64_t get(const std::string& url, Callback done, HttpLimits limits = {}) override;
    void cancel(uint64_t id) override;
    void poll() override;
    std::size_t pending() const override { return transfers_.size(); }

private:
    // Opens libcurl and the multi handle if they are not open; false when
    // requests cannot run.
    bool openCurl();
    void closeCurl();
    void closeCurlWhenIdle();
    void start(CurlTransfer& transfer);
    void collectFinished();
    // False when a callback destroyed the client.
    bool deliverReady();
    void detach(CurlTransfer& transfer);

    CurlClientOptions options_;
    CURLM* multi_ = nullptr;
    uint64_t performs_ = 0;  // curl_multi_perform calls so far
    // Why libcurl cannot be used, once an attempt to open it failed.
    std::optional<std::string> unavailable_;
    std::chrono::steady_clock::time_point idleSince_;
    uint64_t nextId_ = 1;
    // Every request whose callback has neither run nor been cancelled.
    std::unordered_map<uint64_t, std::unique_ptr<CurlTransfer>> transfers_;
    // Finished requests in completion order, waiting for their callbacks. An id
    // whose transfer was cancelled meanwhile is skipped.
    std::deque<uint64_t> ready_;
    // Expires when the client is destroyed, so a callback may destroy it.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

std::unique_ptr<HttpClient> makeCurlHttpClient(CurlClientOptions options);

}  // namespace engine

#pragma once
// HttpClient on libcurl's multi interface. One multi handle serves every
// request so connections are reused; poll() only ever calls the non-blocking
// curl_multi_perform, and callbacks run on the thread that calls poll().
#include "engine/http/CurlTransfer.h"
#include "engine/http/HttpClient.h"

#include <curl/curl.h>

#include <deque>
#include <memory>
#include <unordered_map>

namespace engine {

class CurlHttpClient final : public HttpClient {
public:
    CurlHttpClient();
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    uint64_t get(const std::string& url, Callback done, HttpLimits limits = {}) override;
    void cancel(uint64_t id) override;
    void poll() override;
    std::size_t pending() const override { return transfers_.size(); }

private:
    void start(CurlTransfer& transfer);
    void collectFinished();
    void deliverReady();
    void detach(CurlTransfer& transfer);

    CURLM* multi_ = nullptr;
    uint64_t nextId_ = 1;
    // Every request whose callback has neither run nor been cancelled.
    std::unordered_map<uint64_t, std::unique_ptr<CurlTransfer>> transfers_;
    // Finished requests in completion order, waiting for their callbacks. An id
    // whose transfer was cancelled meanwhile is skipped.
    std::deque<uint64_t> ready_;
    // Expires when the client is destroyed, so a callback may destroy it.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace engine

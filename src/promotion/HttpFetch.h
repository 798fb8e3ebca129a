#pragma once
// One HTTP GET that a routine waits for:
//
//   HttpFetch fetch(url, limits);
//   co_await engine::until([&fetch] { return fetch.done(); });
//   use(fetch.response());
//
// The request runs on the engine's client and completes in a later frame.
// Dropped before it completes (its routine ended with its node), it cancels
// the request, so no callback outlives the routine.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/http/HttpClient.h"

namespace promotion {

class HttpFetch {
public:
    HttpFetch(const std::string& url, engine::HttpLimits limits);
    ~HttpFetch();
    HttpFetch(const HttpFetch&) = delete;
    HttpFetch& operator=(const HttpFetch&) = delete;

    bool done() const { return result_->has_value(); }
    const engine::HttpResponse& response() const { return **result_; }

private:
    engine::HttpClient* client_ = nullptr;
    uint64_t id_ = 0;
    std::shared_ptr<std::optional<engine::HttpResponse>> result_;
};

}  // namespace promotion

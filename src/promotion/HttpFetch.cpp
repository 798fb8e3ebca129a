/*
 * Starts the GET on construction and lets the callback fill a shared result, whose presence tells
 * the destructor whether there is still something to cancel.
 */
#include "promotion/HttpFetch.h"

#include "engine/Engine.h"

namespace promotion {

HttpFetch::HttpFetch(const std::string& url, engine::HttpLimits limits)
    : client_(engine::Engine::get().http()), result_(std::make_shared<std::optional<engine::HttpResponse>>()) {
    if (!client_) {
        // A missing client counts as a completed fetch, so a waiting routine goes on.
        engine::HttpResponse failed;
        failed.error = "no HTTP client";
        *result_ = std::move(failed);
        return;
    }
    // The callback shares ownership of the result and does not touch this object.
    id_ = client_->get(
        url, [result = result_](const engine::HttpResponse& response) { *result = response; }, limits);
}

HttpFetch::~HttpFetch() {
    if (client_ && !done()) client_->cancel(id_);
}

}  // namespace promotion

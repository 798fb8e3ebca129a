#include "engine/http/CurlHttpClient.h"

#include "engine/Log.h"

#include <utility>

namespace engine {

namespace {

// curl_global_init must precede any other curl call; one static does it once.
void initCurlOnce() {
    static const CURLcode result = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (result != CURLE_OK) logError(std::string("curl_global_init failed: ") + curl_easy_strerror(result));
}

}  // namespace

CurlHttpClient::CurlHttpClient() {
    initCurlOnce();
    multi_ = curl_multi_init();
    if (!multi_) logError("HTTP client: cannot create a curl multi handle; every request will fail");
}

CurlHttpClient::~CurlHttpClient() {
    // Moved out first: a callback's captures may call back into this client
    // while they are destroyed.
    auto transfers = std::move(transfers_);
    transfers_.clear();
    for (auto& [id, transfer] : transfers) detach(*transfer);
    transfers.clear();
    if (multi_) curl_multi_cleanup(multi_);
}

uint64_t CurlHttpClient::get(const std::string& url, Callback done, HttpLimits limits) {
    const uint64_t id = nextId_++;
    auto transfer = std::make_unique<CurlTransfer>(id, url, std::move(done), limits);
    start(*transfer);
    if (transfer->finished()) ready_.push_back(id);
    transfers_.emplace(id, std::move(transfer));
    return id;
}

void CurlHttpClient::start(CurlTransfer& transfer) {
    if (transfer.finished()) return;
    if (!multi_) {
        transfer.fail("no curl multi handle");
        return;
    }
    const CURLMcode added = curl_multi_add_handle(multi_, transfer.handle());
    if (added != CURLM_OK) transfer.fail(curl_multi_strerror(added));
}

void CurlHttpClient::cancel(uint64_t id) {
    auto node = transfers_.extract(id);
    if (node.empty()) return;  // unknown, already delivered or already cancelled
    detach(*node.mapped());
}

void CurlHttpClient::detach(CurlTransfer& transfer) {
    if (multi_ && transfer.handle() && !transfer.finished())
        curl_multi_remove_handle(multi_, transfer.handle());
}

void CurlHttpClient::poll() {
    if (multi_) {
        int running = 0;
        const CURLMcode performed = curl_multi_perform(multi_, &running);
        if (performed != CURLM_OK)
            logError(std::string("HTTP client: curl_multi_perform failed: ") + curl_multi_strerror(performed));
        collectFinished();
    }
    deliverReady();
}

// Moves every transfer curl reports as done out of the multi handle before any
// callback runs, so callbacks are free to start or cancel requests.
void CurlHttpClient::collectFinished() {
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        CURL* handle = message->easy_handle;
        const CURLcode result = message->data.result;
        void* owner = nullptr;
        curl_easy_getinfo(handle, CURLINFO_PRIVATE, &owner);
        curl_multi_remove_handle(multi_, handle);
        auto& transfer = *static_cast<CurlTransfer*>(owner);
        transfer.finish(result);
        ready_.push_back(transfer.id());
    }
}

void CurlHttpClient::deliverReady() {
    while (!ready_.empty()) {
        const uint64_t id = ready_.front();
        ready_.pop_front();
        auto node = transfers_.extract(id);
        if (node.empty()) continue;  // cancelled after it finished
        std::unique_ptr<CurlTransfer> transfer = std::move(node.mapped());
        const std::weak_ptr<int> alive = alive_;
        transfer->deliver();
        transfer.reset();  // may release the last owner of this client
        if (alive.expired()) return;
    }
}

std::unique_ptr<HttpClient> makeCurlHttpClient() {
    return std::make_unique<CurlHttpClient>();
}

}  // namespace engine

#include "engine/http/CurlHttpClient.h"

#include "engine/Log.h"

#include <utility>

namespace engine {

CurlHttpClient::CurlHttpClient(CurlClientOptions options) : options_(std::move(options)) {}

CurlHttpClient::~CurlHttpClient() {
    // Moved out first: a callback's captures may call back into this client
    // while they are destroyed.
    auto transfers = std::move(transfers_);
    transfers_.clear();
    for (auto& [id, transfer] : transfers) detach(*transfer);
    transfers.clear();
    closeCurl();
}

bool CurlHttpClient::openCurl() {
    if (multi_) return true;
    if (unavailable_) return false;
    std::string error;
    if (!curl_library::acquire(options_.library, error)) {
        unavailable_ = options_.library + " cannot be loaded (" + error + ")";
        logError("HTTP client: " + *unavailable_ + "; every request will fail");
        return false;
    }
    multi_ = curl_multi_init();
    if (!multi_) {
        curl_library::release();
        unavailable_ = "no curl multi handle";
        logError("HTTP client: cannot create a curl multi handle; every request will fail");
        return false;
    }
    return true;
}

void CurlHttpClient::closeCurl() {
    if (!multi_) return;
    curl_multi_cleanup(multi_);
    multi_ = nullptr;
    curl_library::release();
}

// Closing libcurl gives back the memory of its libraries (some of them,
// such as OpenSSL, stay loaded once loaded) and its connection cache; the
// next request pays for opening it again, a few milliseconds.
void CurlHttpClient::closeCurlWhenIdle() {
    const auto now = std::chrono::steady_clock::now();
    if (!multi_ || !transfers_.empty()) {
        idleSince_ = now;
        return;
    }
    if (now - idleSince_ >= options_.closeWhenIdleFor) closeCurl();
}

uint64_t CurlHttpClient::get(const std::string& url, Callback done, HttpLimits limits) {
    const uint64_t id = nextId_++;
    auto transfer = std::make_unique<CurlTransfer>(id, url, std::move(done), limits);
    idleSince_ = std::chrono::steady_clock::now();
    if (openCurl())
        transfer->open();
    else
        transfer->fail(unavailable_.value_or("libcurl is not available"));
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
    transfer.addedAtPerform = performs_;
    const CURLMcode added = curl_multi_add_handle(multi_, transfer.handle());
    if (added != CURLM_OK) transfer.fail(curl_multi_strerror(added));
}

void CurlHttpClient::cancel(uint64_t id) {
    auto node = transfers_.extract(id);
    if (node.empty()) return;  // unknown, already delivered or already cancelled
    detach(*node.mapped());
}

void CurlHttpClient::detach(CurlTransfer& transfer) {
    if (!multi_ || !transfer.handle() || transfer.finished()) return;
    const bool curlRanIt = performs_ > transfer.addedAtPerform;
    if (curlRanIt && transfer.lookupUnfinished()) curl_library::keepLoaded();
    curl_multi_remove_handle(multi_, transfer.handle());
}

void CurlHttpClient::poll() {
    if (multi_) {
        int running = 0;
        const CURLMcode performed = curl_multi_perform(multi_, &running);
        ++performs_;
        if (performed != CURLM_OK)
            logError(std::string("HTTP client: curl_multi_perform failed: ") + curl_multi_strerror(performed));
        collectFinished();
    }
    if (deliverReady()) closeCurlWhenIdle();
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
        auto& transfer = *static_cast<CurlTransfer*>(owner);
        if (result == CURLE_OPERATION_TIMEDOUT && transfer.lookupUnfinished()) curl_library::keepLoaded();
        curl_multi_remove_handle(multi_, handle);
        transfer.finish(result);
        ready_.push_back(transfer.id());
    }
}

bool CurlHttpClient::deliverReady() {
    while (!ready_.empty()) {
        const uint64_t id = ready_.front();
        ready_.pop_front();
        auto node = transfers_.extract(id);
        if (node.empty()) continue;  // cancelled after it finished
        std::unique_ptr<CurlTransfer> transfer = std::move(node.mapped());
        const std::weak_ptr<int> alive = alive_;
        transfer->deliver();
        transfer.reset();  // may release the last owner of this client
        if (alive.expired()) return false;
    }
    return true;
}

std::unique_ptr<HttpClient> makeCurlHttpClient() { return std::make_unique<CurlHttpClient>(); }

std::unique_ptr<HttpClient> makeCurlHttpClient(CurlClientOptions options) {
    return std::make_unique<CurlHttpClient>(std::move(options));
}

}  // namespace engine

/*
 * Runs one GET through a curl easy handle and turns its outcome into a response. open() creates
 * and configures the handle, curl then hands body bytes to onBodyBytes(), and finish() or fail()
 * records the result; deliver() passes it to the callback. Curl holds raw pointers to this object
 * and its error buffer, so the object must stay at one address while the handle lives.
 */
#include "engine/http/CurlTransfer.h"

#include "engine/Log.h"

#include <climits>
#include <utility>

#ifndef QUANDEL_VERSION
#define QUANDEL_VERSION "0"
#endif

namespace engine {

namespace {

constexpr long kMaxRedirects = 3;
constexpr const char* kAllowedProtocols = "http,https";
constexpr const char* kUserAgent = "Quandel/" QUANDEL_VERSION;

// Timeouts of zero or less would mean "wait forever" (or be rejected by curl);
// a frame-driven game never wants that, so such values fall back to the defaults.
HttpLimits sanitised(HttpLimits limits, const std::string& url) {
    const HttpLimits defaults;
    if (limits.connectTimeoutMs <= 0 || limits.totalTimeoutMs <= 0) {
        logWarning("HTTP GET " + url + ": timeouts must be positive (connect " +
            std::to_string(limits.connectTimeoutMs) + " ms, total " +
            std::to_string(limits.totalTimeoutMs) + " ms); using the defaults");
        // Each value is replaced by itself: connect 0 with total 5000 keeps the 5000.
        if (limits.connectTimeoutMs <= 0) limits.connectTimeoutMs = defaults.connectTimeoutMs;
        if (limits.totalTimeoutMs <= 0) limits.totalTimeoutMs = defaults.totalTimeoutMs;
    }
    return limits;
}

}  // namespace

// url_ is declared before limits_, so it is already filled when sanitised() logs it; the parameter
// url has been moved from by then.
CurlTransfer::CurlTransfer(uint64_t id, std::string url, HttpClient::Callback done, HttpLimits limits)
    : id_(id), url_(std::move(url)), done_(std::move(done)), limits_(sanitised(limits, url_)) {}

void CurlTransfer::open() {
    handle_ = curl_easy_init();
    if (!handle_) {
        fail("cannot create a curl handle");
        return;
    }
    if (!configure()) {
        // The handle is set to null afterwards so that the destructor does not clean it up a
        // second time.
        curl_easy_cleanup(handle_);
        handle_ = nullptr;
        fail("cannot configure the curl handle");
    }
}

CurlTransfer::~CurlTransfer() {
    if (handle_) curl_easy_cleanup(handle_);
}

bool CurlTransfer::configure() {
    // curl's content-length check refuses an announced oversize body before any
    // of it is read; onBodyBytes enforces the same cap on what actually arrives.
    const curl_off_t maxFileSize = limits_.maxBodyBytes > static_cast<std::size_t>(LLONG_MAX)
                                       ? LLONG_MAX
                                       : static_cast<curl_off_t>(limits_.maxBodyBytes);
    bool ok = true;
    auto set = [&](CURLoption option, auto value) {
        ok = ok && curl_easy_setopt(handle_, option, value) == CURLE_OK;
    };
    set(CURLOPT_URL, url_.c_str());
    set(CURLOPT_PRIVATE, static_cast<void*>(this));
    set(CURLOPT_ERRORBUFFER, errorBuffer_);
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_USERAGENT, kUserAgent);
    set(CURLOPT_PROTOCOLS_STR, kAllowedProtocols);
    set(CURLOPT_REDIR_PROTOCOLS_STR, kAllowedProtocols);
    set(CURLOPT_FOLLOWLOCATION, 1L);
    set(CURLOPT_MAXREDIRS, kMaxRedirects);
    set(CURLOPT_CONNECTTIMEOUT_MS, limits_.connectTimeoutMs);
    set(CURLOPT_TIMEOUT_MS, limits_.totalTimeoutMs);
    set(CURLOPT_MAXFILESIZE_LARGE, maxFileSize);
    set(CURLOPT_WRITEFUNCTION, &CurlTransfer::onBodyBytes);
    set(CURLOPT_WRITEDATA, static_cast<void*>(this));
    return ok;
}

size_t CurlTransfer::onBodyBytes(char* data, size_t size, size_t count, void* self) {
    auto& transfer = *static_cast<CurlTransfer*>(self);
    const size_t bytes = size * count;
    std::string& body = transfer.response_.body;
    // body never grows past the cap, so the subtraction cannot wrap, whereas a sum could overflow.
    // With a cap of 100 and 90 held, 20 more bytes exceed the 10 left and stop the transfer.
    if (bytes > transfer.limits_.maxBodyBytes - body.size()) {
        transfer.bodyTooLarge_ = true;
        return 0;  // anything but `bytes` makes curl abort the transfer
    }
    body.append(data, bytes);
    return bytes;
}

void CurlTransfer::finish(CURLcode result) {
    // ok means that an answer came, not that it was a good one: a 404 ends here with ok true and
    // status 404.
    if (result == CURLE_OK) {
        long status = 0;
        curl_easy_getinfo(handle_, CURLINFO_RESPONSE_CODE, &status);
        response_.ok = true;
        response_.status = status;
        finished_ = true;
        return;
    }
    fail(describeFailure(result));
}

bool CurlTransfer::lookupUnfinished() const {
    if (!handle_) return false;
    curl_off_t lookupMicroseconds = 0;
    // When curl cannot tell, the lookup counts as unfinished, which leads the client to keep
    // libcurl loaded.
    if (curl_easy_getinfo(handle_, CURLINFO_NAMELOOKUP_TIME_T, &lookupMicroseconds) != CURLE_OK) return true;
    return lookupMicroseconds == 0;
}

void CurlTransfer::fail(const std::string& error) {
    // Drops a partly received body, so a failed response carries only its error.
    response_ = HttpResponse{};
    response_.error = error;
    finished_ = true;
    logWarning("HTTP GET " + url_ + " failed: " + error);
}

void CurlTransfer::deliver() {
    // Moved out and cleared first, so a second call finds no callback.
    HttpClient::Callback done = std::move(done_);
    done_ = nullptr;
    if (done) done(response_);
}

std::string CurlTransfer::describeFailure(CURLcode result) const {
    // The write error that onBodyBytes() provokes is reported as the size cap; without the flag it
    // is an ordinary write error.
    if (result == CURLE_FILESIZE_EXCEEDED || (result == CURLE_WRITE_ERROR && bodyTooLarge_))
        return tooLargeError();
    if (errorBuffer_[0] != '\0') return errorBuffer_;
    return curl_easy_strerror(result);
}

std::string CurlTransfer::tooLargeError() const {
    return "body exceeds " + std::to_string(limits_.maxBodyBytes) + " bytes";
}

}  // namespace engine

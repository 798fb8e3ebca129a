#pragma once
// One GET in flight on libcurl: owns the easy handle, applies the request's
// limits and collects the body. CurlHttpClient drives it through a multi handle.
#include "engine/http/HttpClient.h"

#include <curl/curl.h>

#include <cstdint>
#include <string>

namespace engine {

class CurlTransfer {
public:
    CurlTransfer(uint64_t id, std::string url, HttpClient::Callback done, HttpLimits limits);
    ~CurlTransfer();
    // Creates and configures the easy handle; on failure the transfer is
    // finished with an error.
    void open();
    CurlTransfer(const CurlTransfer&) = delete;
    CurlTransfer& operator=(const CurlTransfer&) = delete;

    uint64_t id() const { return id_; }
    // Null when the handle could not be created or configured; the transfer
    // is then already finished with an error.
    CURL* handle() const { return handle_; }
    bool finished() const { return finished_; }

    // Records the outcome curl reported for this transfer.
    void finish(CURLcode result);
    // Whether the host name's lookup had not ended when the transfer was
    // stopped: curl may then still be resolving it on a thread of its own,
    // which some versions let outlive the handle.
    bool lookupUnfinished() const;

    // The client's count of curl_multi_perform calls when it added the transfer.
    uint64_t addedAtPerform = 0;
    // Finishes without curl having run it (e.g. the multi handle refused it).
    void fail(const std::string& error);
    // Runs the callback once with the recorded response.
    void deliver();

private:
    bool configure();
    static size_t onBodyBytes(char* data, size_t size, size_t count, void* self);
    std::string describeFailure(CURLcode result) const;
    std::string tooLargeError() const;

    uint64_t id_;
    std::string url_;
    HttpClient::Callback done_;
    HttpLimits limits_;
    CURL* handle_ = nullptr;
    char errorBuffer_[CURL_ERROR_SIZE] = {};
    bool bodyTooLarge_ = false;
    bool finished_ = false;
    HttpResponse response_;
};

}  // namespace engine

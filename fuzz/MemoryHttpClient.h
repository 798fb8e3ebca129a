#pragma once
// An HTTP client that answers from memory: each GET completes at the next
// poll with the body served for its address (or fails as an unreachable host
// would), and bodies above the request's limit fail as the real client's do.
// It lets a fuzz target put its bytes where a download's body arrives,
// thousands of times a second, without a socket.
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/http/HttpClient.h"

namespace fuzz {

class MemoryHttpClient : public engine::HttpClient {
public:
    void serve(const std::string& url, std::string body) { bodies_[url] = std::move(body); }
    // Every address that starts with `prefix` and has no body of its own.
    void serveUnder(const std::string& prefix, std::string body) { underPrefix_ = {prefix, std::move(body)}; }
    void clear() {
        bodies_.clear();
        underPrefix_ = {};
        pending_.clear();
    }

    uint64_t get(const std::string& url, Callback done, engine::HttpLimits limits) override {
        pending_.push_back({++lastId_, url, std::move(done), limits});
        return lastId_;
    }
    void cancel(uint64_t id) override {
        for (auto it = pending_.begin(); it != pending_.end(); ++it)
            if (it->id == id) {
                pending_.erase(it);
                return;
            }
    }
    void poll() override {
        std::vector<Request> due;
        due.swap(pending_);
        for (Request& r : due) {
            engine::HttpResponse response;
            const std::string* body = bodyFor(r.url);
            if (!body) {
                response.error = "could not resolve host";
            } else if (body->size() > r.limits.maxBodyBytes) {
                response.error = "body larger than the limit";
            } else {
                response.ok = true;
                response.status = 200;
                response.body = *body;
            }
            r.done(response);
        }
    }
    std::size_t pending() const override { return pending_.size(); }

private:
    const std::string* bodyFor(const std::string& url) const {
        if (auto it = bodies_.find(url); it != bodies_.end()) return &it->second;
        if (!underPrefix_.first.empty() && url.rfind(underPrefix_.first, 0) == 0) return &underPrefix_.second;
        return nullptr;
    }

    struct Request {
        uint64_t id;
        std::string url;
        Callback done;
        engine::HttpLimits limits;
    };
    std::map<std::string, std::string> bodies_;
    std::pair<std::string, std::string> underPrefix_;
    std::vector<Request> pending_;
    uint64_t lastId_ = 0;
};

}  // namespace fuzz

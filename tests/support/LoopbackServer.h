#pragma once
// A real HTTP server on 127.0.0.1 (random free port) for tests. Starts in the
// constructor, stops in the destructor. Serve bodies, files, redirects, custom
// handlers and per-path delays; unknown paths answer 404. Routes may be added
// or changed while it runs.
//
//   testsupport::LoopbackServer server;
//   server.serve("/card.png", pngBytes, "image/png");
//   server.delay("/card.png", std::chrono::milliseconds(200));
//   client->get(server.url("/card.png"), ...);
//
// Debian's libcpp-httplib is a compiled library: link the test with
// `cpp-httplib`. The macros below match how that library was built, so both
// sides agree on the layout of its classes.
#ifndef CPPHTTPLIB_OPENSSL_SUPPORT
#define CPPHTTPLIB_OPENSSL_SUPPORT
#endif
#ifndef CPPHTTPLIB_ZLIB_SUPPORT
#define CPPHTTPLIB_ZLIB_SUPPORT
#endif
#ifndef CPPHTTPLIB_BROTLI_SUPPORT
#define CPPHTTPLIB_BROTLI_SUPPORT
#endif
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

namespace testsupport {

class LoopbackServer {
public:
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

    LoopbackServer() {
        // A client that hangs up mid-body must not kill the test with SIGPIPE.
        std::signal(SIGPIPE, SIG_IGN);
        // Idle keep-alive connections would otherwise hold up stop() for seconds.
        server_.set_keep_alive_timeout(1);
        server_.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
            dispatch(request, response);
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        if (port_ <= 0) throw std::runtime_error("LoopbackServer: cannot bind 127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // stop() is a no-op until the server runs, so wait for it to run.
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    ~LoopbackServer() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        server_.stop();
        thread_.join();
    }

    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int port() const { return port_; }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

    // Answers GET `path` with these bytes.
    void serve(const std::string& path, std::string body,
               std::string contentType = "application/octet-stream", int status = 200) {
        std::lock_guard lock(mutex_);
        Route& route = routes_[path];
        route.handler = [body = std::move(body), contentType = std::move(contentType), status](
                            const httplib::Request&, httplib::Response& response) {
            response.status = status;
            response.set_content(body, contentType.c_str());
        };
    }

    // Answers GET `path` with the contents of a file read now.
    void serveFile(const std::string& path, const std::string& file,
                   std::string contentType = "application/octet-stream") {
        std::ifstream in(file, std::ios::binary);
        if (!in) throw std::runtime_error("LoopbackServer: cannot read " + file);
        serve(path, std::string(std::istreambuf_iterator<char>(in), {}), std::move(contentType));
    }

    void redirect(const std::string& path, const std::string& location, int status = 302) {
        handle(path, [location, status](const httplib::Request&, httplib::Response& response) {
            response.set_redirect(location, status);
        });
    }

    // Full control over the answer (streams, odd headers, ...).
    void handle(const std::string& path, Handler handler) {
        std::lock_guard lock(mutex_);
        routes_[path].handler = std::move(handler);
    }

    // Holds every answer on `path` back this long (cut short when the server stops).
    void delay(const std::string& path, std::chrono::milliseconds wait) {
        std::lock_guard lock(mutex_);
        routes_[path].delay = wait;
    }

    int hits(const std::string& path) const {
        std::lock_guard lock(mutex_);
        auto found = routes_.find(path);
        return found == routes_.end() ? 0 : found->second.hits;
    }

    httplib::Headers lastRequestHeaders(const std::string& path) const {
        std::lock_guard lock(mutex_);
        auto found = routes_.find(path);
        return found == routes_.end() ? httplib::Headers{} : found->second.lastHeaders;
    }

    // For handlers that wait: sleeps, but returns false at once when the server stops.
    bool sleepUnlessStopping(std::chrono::milliseconds wait) {
        std::unique_lock lock(mutex_);
        return !wake_.wait_for(lock, wait, [this] { return stopping_; });
    }

private:
    struct Route {
        Handler handler;
        std::chrono::milliseconds delay{0};
        int hits = 0;
        httplib::Headers lastHeaders;
    };

    void dispatch(const httplib::Request& request, httplib::Response& response) {
        Handler handler;
        std::chrono::milliseconds wait{0};
        {
            std::lock_guard lock(mutex_);
            Route& route = routes_[request.path];
            ++route.hits;
            route.lastHeaders = request.headers;
            handler = route.handler;
            wait = route.delay;
        }
        if (wait.count() > 0 && !sleepUnlessStopping(wait)) {
            response.status = 503;
            return;
        }
        if (!handler) {
            response.status = 404;
            response.set_content("not found", "text/plain");
            return;
        }
        handler(request, response);
    }

    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::map<std::string, Route> routes_;
};

}  // namespace testsupport

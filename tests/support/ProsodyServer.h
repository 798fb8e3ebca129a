#pragma once
// A real Prosody XMPP server on 127.0.0.1 for tests: started as the current
// user from the repository's configuration (tests/match/prosody.cfg.lua) on a
// free port with a data folder of its own, stopped (and its folder removed)
// in the destructor. restart() stops it and starts it again on the same port,
// as a server restarted under a running match.
//
//   testsupport::ProsodyServer server;
//   transport->connect(server.address());
#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>

#include "engine/match/MatchServerAddress.h"

namespace testsupport {

class ProsodyServer {
public:
    // With a certificate and key the server offers TLS (and requires it).
    explicit ProsodyServer(std::string certificate = "", std::string key = "")
        : certificate_(std::move(certificate)), key_(std::move(key)) {
        char tmpl[] = "/tmp/quandel-prosody-XXXXXX";
        if (!mkdtemp(tmpl)) throw std::runtime_error("ProsodyServer: no temporary folder");
        dataDir_ = tmpl;
        port_ = freePort();
        try {
            start();
        } catch (...) {
            std::error_code ec;
            std::filesystem::remove_all(dataDir_, ec);
            throw;
        }
    }
    ~ProsodyServer() {
        stop();
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }
    ProsodyServer(const ProsodyServer&) = delete;
    ProsodyServer& operator=(const ProsodyServer&) = delete;

    int port() const { return port_; }
    const std::string& dataDir() const { return dataDir_; }
    engine::MatchServerAddress address() const {
        return {.host = "127.0.0.1", .port = port_, .domain = "localhost"};
    }

    void stop() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        int status = 0;
        for (int i = 0; i < 100 && waitpid(pid_, &status, WNOHANG) == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (waitpid(pid_, &status, WNOHANG) == 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, &status, 0);
        }
        pid_ = -1;
    }

    void restart() {
        stop();
        start();
    }

    static std::string configFile() { return std::string(QUANDEL_TEST_DIR) + "/match/prosody.cfg.lua"; }

private:
    static int freePort() {
        int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) throw std::runtime_error("no free port");
        socklen_t len = sizeof a;
        getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
        close(fd);
        return ntohs(a.sin_port);
    }

    bool accepting() const {
        int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<uint16_t>(port_));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
        close(fd);
        return ok;
    }

    void start() {
        std::string port = std::to_string(port_);
        pid_ = fork();
        if (pid_ == 0) {
            setenv("QUANDEL_XMPP_PORT", port.c_str(), 1);
            setenv("QUANDEL_XMPP_DATA", dataDir_.c_str(), 1);
            if (!certificate_.empty()) {
                setenv("QUANDEL_XMPP_CERT", certificate_.c_str(), 1);
                setenv("QUANDEL_XMPP_KEY", key_.c_str(), 1);
            }
            if (chdir(dataDir_.c_str()) != 0) _exit(126);
            // Its start-up notes (an optional DNS library missing) are not the test's.
            std::string log = dataDir_ + "/prosody.out";
            FILE* out = std::freopen(log.c_str(), "a", stdout);
            (void)out;
            execlp("prosody", "prosody", "--config", configFile().c_str(), "-F", static_cast<char*>(nullptr));
            _exit(127);
        }
        for (int i = 0; i < 200; ++i) {
            if (accepting()) return;
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        pid_ = -1;
        throw std::runtime_error("ProsodyServer: prosody did not start (is it installed? scripts/install-deps)");
    }

    std::string certificate_, key_;
    std::string dataDir_;
    int port_ = 0;
    pid_t pid_ = -1;
};

}  // namespace testsupport

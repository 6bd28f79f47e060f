#pragma once
// Loopback servers and a frame pump for the network tests.

#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/net/WebWorker.h"

namespace nettest {

// An HTTP server on 127.0.0.1 with the answers the tests need:
//   /ok "hello"; /missing 404; /broken 500; /empty 200 with no body; /bytes/N N bytes;
//   /hang holds the request until the server goes; /doc the text set with SetDoc;
//   /to-ok redirects to /ok; /redirect?to=URL redirects anywhere.
class LoopbackServer {
public:
    LoopbackServer() {
        server_.Get("/ok", [this](const httplib::Request&, httplib::Response& res) {
            ++hits_;
            res.set_content("hello", "text/plain");
        });
        server_.Get("/missing", [this](const httplib::Request&, httplib::Response& res) {
            ++hits_;
            res.status = 404;
            res.set_content("no such page", "text/plain");
        });
        server_.Get("/broken", [this](const httplib::Request&, httplib::Response& res) {
            ++hits_;
            res.status = 500;
            res.set_content("server fault", "text/plain");
        });
        server_.Get("/empty", [this](const httplib::Request&, httplib::Response& res) {
            ++hits_;
            res.set_content("", "text/plain");
        });
        server_.Get(R"(/bytes/(\d+))", [this](const httplib::Request& req, httplib::Response& res) {
            ++hits_;
            res.set_content(std::string(std::stoul(req.matches[1]), 'x'), "application/octet-stream");
        });
        server_.Get("/hang", [this](const httplib::Request&, httplib::Response& res) {
            ++hits_;
            std::unique_lock lock(mutex_);
            released_.wait_for(lock, std::chrono::seconds(30), [this] { return closing_; });
            res.set_content("too late", "text/plain");
        });
        server_.Get("/doc", [this](const httplib::Request&, httplib::Response& res) {
            ++hits_;
            std::lock_guard lock(mutex_);
            res.set_content(doc_, "application/json");
        });
        server_.Get("/to-ok", [this](const httplib::Request&, httplib::Response& res) {
            ++hits_;
            res.set_redirect("/ok");
        });
        server_.Get("/redirect", [this](const httplib::Request& req, httplib::Response& res) {
            ++hits_;
            res.set_redirect(req.get_param_value("to"));
        });
        // One request per connection: a kept-alive connection would hold one of the server's
        // few threads, and many overlapping requests would queue behind them.
        server_.set_keep_alive_max_count(1);
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LoopbackServer() {
        {
            std::lock_guard lock(mutex_);
            closing_ = true;
        }
        released_.notify_all();
        server_.stop();
        thread_.join();
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    void SetDoc(std::string text) {
        std::lock_guard lock(mutex_);
        doc_ = std::move(text);
    }
    int hits() const { return hits_; }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::atomic<int> hits_{0};
    std::mutex mutex_;
    std::condition_variable released_;
    bool closing_ = false;
    std::string doc_;
};

// A port that takes connections and never says a word, with no thread of its own.
class SilentPort {
public:
    SilentPort() {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        listen(fd_, 8);
        socklen_t len = sizeof a;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
    }
    ~SilentPort() {
        for (int c : accepted_) close(c);
        close(fd_);
    }
    // Takes `n` connections (and keeps them open, unanswered); false when they do not all come.
    bool Accept(int n) {
        while (static_cast<int>(accepted_.size()) < n) {
            pollfd p{fd_, POLLIN, 0};
            if (poll(&p, 1, 30000) != 1) return false;
            accepted_.push_back(accept(fd_, nullptr, nullptr));
        }
        return true;
    }
    SilentPort(const SilentPort&) = delete;
    SilentPort& operator=(const SilentPort&) = delete;
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

private:
    int fd_ = -1;
    int port_ = 0;
    std::vector<int> accepted_;
};

// A loopback port nothing listens on: connections to it are refused.
inline int ClosedPort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    close(fd);
    return ntohs(a.sin_port);
}

// Runs frames until `done` holds, giving the network thread time between frames. False when it
// never does (a safety stop, so a broken request fails the test instead of hanging it).
inline bool Pump(engine::Engine& e, const std::function<bool()>& done) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        engine::WebWorker::Of(e)->WaitIdle(std::chrono::milliseconds(20));
        e.Frame();
    }
    return true;
}

// After every request has finished, a few more frames: nothing may arrive twice.
inline void Settle(engine::Engine& e) {
    engine::WebWorker::Of(e)->WaitIdle(std::chrono::seconds(30));
    e.RunFrames(3);
}

// Threads of this process that carry the given name.
inline int ThreadsNamed(const std::string& name) {
    int n = 0;
    for (auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string line;
        if (std::getline(comm, line) && line == name) ++n;
    }
    return n;
}

}  // namespace nettest

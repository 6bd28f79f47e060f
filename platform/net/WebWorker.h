#pragma once
// The engine's network thread. Every web request's transfer runs on this one thread through
// libcurl's multi interface, so requests overlap without a thread each, and each result is posted
// to the main thread queue. Made on the first request; its destructor (run with the engine's)
// aborts what is still in flight and joins the thread, so no transfer outlives the engine and no
// result is delivered after it.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/net/WebRequest.h"

typedef void CURLM;  // as libcurl declares it

namespace engine {

class Engine;
class MainThreadQueue;

class WebWorker : public EngineSystem {
public:
    // Runs on the main thread, with the result.
    using Deliver = std::function<void(WebResponse)>;

    explicit WebWorker(MainThreadQueue& mainThread);
    ~WebWorker() override;
    WebWorker(const WebWorker&) = delete;
    WebWorker& operator=(const WebWorker&) = delete;

    // The network thread's name, as the system shows it.
    static constexpr const char* kThreadName = "sc-network";

    // The engine's worker, made on first use.
    static WebWorker& Of(Engine& engine);

    // Queues a GET (main thread). `scheme` is the address's, already checked to be http, https
    // or file. `deliver` is posted to the main thread exactly once, unless the engine shuts down
    // first; it is never run, copied or destroyed on the network thread.
    void Submit(std::string url, UrlScheme scheme, WebRequestOptions options, Deliver deliver);

    // Requests queued or running.
    size_t pending() const;
    // Blocks until every request has finished and posted its result, or `limit` has passed;
    // true when none is left. A headless loop that wants results in a predictable frame (and
    // tests) wait here before the frame that drains them.
    bool WaitIdle(std::chrono::milliseconds limit);

private:
    struct Transfer;
    void Run();
    void Begin(Transfer& t);
    void Complete(Transfer& t, int curlCode);

    MainThreadQueue& mainThread_;
    CURLM* multi_ = nullptr;  // used on the network thread only (wake-ups aside)

    mutable std::mutex mutex_;
    std::condition_variable idle_;
    std::vector<std::unique_ptr<Transfer>> incoming_;  // guarded by mutex_
    size_t pending_ = 0;                               // guarded by mutex_
    bool stop_ = false;                                // guarded by mutex_

    // Owned by the network thread while it runs; destroyed on the main thread after the join.
    std::vector<std::unique_ptr<Transfer>> running_;
    std::thread thread_;
};

}  // namespace engine

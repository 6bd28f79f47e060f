#pragma once
// The network thread of a desktop run. Every web request's transfer runs on this one thread through
// libcurl's multi interface, so requests overlap without a thread each, and each result is posted
// to the main thread queue. Its destructor (run with the engine's) aborts what is still in flight
// and joins the thread, so no transfer outlives the engine and no result is delivered after it.

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/net/WebWorker.h"

typedef void CURLM;  // as libcurl declares it

namespace engine {

class MainThreadQueue;

class CurlWebWorker final : public WebWorker {
public:
    explicit CurlWebWorker(MainThreadQueue& mainThread);
    ~CurlWebWorker() override;
    CurlWebWorker(const CurlWebWorker&) = delete;
    CurlWebWorker& operator=(const CurlWebWorker&) = delete;

    void Submit(std::string url, UrlScheme scheme, WebRequestOptions options, Deliver deliver) override;
    size_t pending() const override;
    bool WaitIdle(std::chrono::milliseconds limit) override;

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

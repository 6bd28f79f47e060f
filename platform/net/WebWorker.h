#pragma once
// The engine's network thread, as the rest of the engine sees it: web requests are handed to it and
// each result comes back through the main thread queue. The transfers themselves run in the
// desktop module (CurlWebWorker), which is opened by the first request; an engine whose run never
// fetches anything never loads libcurl. The worker is made with the first request and goes with
// the engine, aborting what is still in flight, so no result is delivered after it.

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

#include "platform/core/EngineSystem.h"
#include "platform/net/WebRequest.h"

namespace engine {

class Engine;

class WebWorker : public EngineSystem {
public:
    // Runs on the main thread, with the result.
    using Deliver = std::function<void(WebResponse)>;

    // The network thread's name, as the system shows it.
    static constexpr const char* kThreadName = "sc-network";

    // The engine's worker, made on first use; nullptr when the desktop module, which carries the
    // transfers, cannot be opened (DesktopBackends::LoadError() says why).
    static WebWorker* Of(Engine& engine);

    // Queues a GET (main thread). `scheme` is the address's, already checked to be http or https
    // (file addresses are read by FileFetch). `deliver` is posted to the main thread exactly once, unless
    // the engine shuts down first; it is never run, copied or destroyed on the network thread.
    virtual void Submit(std::string url, UrlScheme scheme, WebRequestOptions options, Deliver deliver) = 0;

    // Requests queued or running.
    virtual size_t pending() const = 0;
    // Blocks until every request has finished and posted its result, or `limit` has passed;
    // true when none is left. A headless loop that wants results in a predictable frame (and
    // tests) wait here before the frame that drains them.
    virtual bool WaitIdle(std::chrono::milliseconds limit) = 0;
};

}  // namespace engine

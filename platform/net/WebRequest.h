#pragma once
// A GET of an http, https or file address. The transfer runs on the engine's network thread
// (WebWorker; a file is read by FileFetcher, without it); the result is handed to the main thread and
// delivered in the frame loop's step (4), exactly once per request. Two forms:
//
//   auto r = co_await WebRequest::Get(url);             // inside a timed sequence
//   WebRequest::Get(url, this, [](const WebResponse& r) { ... });   // a callback
//
// The request starts when Get is called, not when it is awaited. A callback runs only while its
// owner lives: a destroyed owner's callback is dropped, and a timed sequence awaiting a request
// stops with its owner like any other. Requests still in flight when the engine goes away are
// abandoned: their transfers are aborted and nothing is delivered.
//
// Only http, https and file addresses are fetched; redirects are followed for http(s) only, never
// to another kind of address and never from https down to http. With the network off
// (Application::internetReachability() is NotReachable) http(s) requests fail at once; file
// addresses still work. Call Get on the main thread.

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Coroutine.h"

namespace engine {

class Object;

// The longest a request may take, start to end, unless its options say otherwise.
inline constexpr std::chrono::milliseconds kWebRequestTimeout{10000};
// The largest body kept. A longer body is cut off here and the request fails, keeping the first
// kWebBodyLimit bytes for whoever wants to log them.
inline constexpr size_t kWebBodyLimit = size_t{1} << 20;

struct WebRequestOptions {
    std::chrono::milliseconds timeout = kWebRequestTimeout;
};

struct WebResponse {
    // True for a complete body: an http(s) answer with a 2xx status, or a file that was read.
    // An empty body is a success too; the reader decides what it means.
    bool ok = false;
    // The HTTP status of the final answer; 0 when no server answered (and for file addresses).
    // HTTP errors (404, 500, ...) fail with their status and keep the server's body.
    int status = 0;
    std::string body;
    // Why the request failed, for people (empty on success).
    std::string error;
};

enum class UrlScheme { Http, Https, File, Other };

class WebRequest {
public:
    using Callback = std::function<void(const WebResponse&)>;

    // Starts the GET; the returned request can be awaited in a timed sequence.
    static WebRequest Get(std::string url, WebRequestOptions options = {});
    // Starts the GET; `done` runs on the main thread when it completes, unless `owner` (when not
    // null) has been destroyed by then. With a null owner, `done` always runs: whatever it uses
    // must live until the engine does.
    static void Get(std::string url, Object* owner, Callback done, WebRequestOptions options = {});

    // The scheme of an address, by its prefix (case does not matter).
    static UrlScheme SchemeOf(std::string_view url);
    // The file address of an absolute path (relative paths are taken from the working
    // directory), with the characters an address cannot carry percent-encoded.
    static std::string FileUrl(const std::string& path);

    bool done() const { return state_->done; }
    // The result; meaningful once done().
    const WebResponse& response() const { return state_->response; }

    // Awaiting suspends the sequence until the result has reached the main thread.
    bool await_ready() const noexcept { return state_->done; }
    void await_suspend(Coroutine::Handle h) {
        detail::BeginWait(h.promise().wait, CoroutineWait::kUntil, 0);
        h.promise().wait.predicate = [s = state_] { return s->done; };
    }
    WebResponse await_resume() const { return state_->response; }

private:
    struct State {
        bool done = false;  // read and written on the main thread only
        WebResponse response;
    };
    WebRequest() : state_(std::make_shared<State>()) {}

    std::shared_ptr<State> state_;
};

}  // namespace engine

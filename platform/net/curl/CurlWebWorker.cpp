/*
 * Runs web requests on one thread of its own through a libcurl multi handle. Submit queues a
 * transfer and wakes the thread; Run moves it into running_, Begin configures its easy handle, and
 * Complete turns the outcome into a WebResponse posted to the main thread queue. incoming_,
 * pending_ and stop_ are shared under mutex_, whereas running_ belongs to the network thread until
 * the destructor has joined it. While that thread runs, curl_multi_wakeup is the one multi call
 * made from outside it.
 */
#include "platform/net/curl/CurlWebWorker.h"

#include <curl/curl.h>
#include <pthread.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <mutex>

#include "platform/core/MainThreadQueue.h"

namespace engine {

namespace {

struct BodySink {
    std::string body;
    bool overflow = false;
};

// Keeps the body up to the limit; past it, keeps what fits and aborts the transfer (libcurl
// ends it with CURLE_WRITE_ERROR when fewer bytes are taken than offered).
size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto& sink = *static_cast<BodySink*>(user);
    size_t len = size * count;
    // Cannot underflow, since the body never grows past the limit. With 1,048,000 bytes held the
    // room is 576, so a 1,000-byte chunk adds 576 bytes and aborts; a chunk of exactly 576 is
    // taken whole.
    size_t room = kWebBodyLimit - sink.body.size();
    if (len > room) {
        sink.body.append(data, room);
        sink.overflow = true;
        return 0;
    }
    sink.body.append(data, len);
    return len;
}

std::string Describe(CURLcode code, long osErrno, const WebRequestOptions& options) {
    switch (code) {
        case CURLE_OPERATION_TIMEDOUT:
            return "timed out after " + std::to_string(options.timeout.count()) + " ms";
        case CURLE_COULDNT_RESOLVE_HOST:
            return "host not found";
        case CURLE_COULDNT_RESOLVE_PROXY:
            return "proxy not found";
        case CURLE_COULDNT_CONNECT:
            if (osErrno == ECONNREFUSED) return "connection refused";
            if (osErrno == ENETUNREACH || osErrno == EHOSTUNREACH) return "host unreachable";
            return "could not connect";
        case CURLE_UNSUPPORTED_PROTOCOL:
            return "address scheme not allowed";
        case CURLE_URL_MALFORMAT:
            return "malformed address";
        case CURLE_TOO_MANY_REDIRECTS:
            return "too many redirects";
        case CURLE_GOT_NOTHING:
            return "the server closed the connection without answering";
        case CURLE_PEER_FAILED_VERIFICATION:
            return "the server's certificate was not accepted";
        case CURLE_SSL_CONNECT_ERROR:
            return "secure connection failed";
        default:
            return curl_easy_strerror(code);
    }
}

}  // namespace

// libcurl keeps pointers to this object, its sink and its errorText while easy is set, so it must
// stay at one address; the lists therefore hold it by unique_ptr.
struct CurlWebWorker::Transfer {
    std::string url;
    UrlScheme scheme = UrlScheme::Http;
    WebRequestOptions options;
    Deliver deliver;

    CURL* easy = nullptr;
    BodySink sink;
    char errorText[CURL_ERROR_SIZE] = {};
};

CurlWebWorker::CurlWebWorker(MainThreadQueue& mainThread) : mainThread_(mainThread) {
    // libcurl's global setup belongs to the process, so the workers of several engines share one
    // call.
    static std::once_flag curlReady;
    std::call_once(curlReady, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    multi_ = curl_multi_init();
    // A few connections per server at once, as browsers do; further requests wait their turn
    // inside libcurl (their time-out runs while they wait).
    curl_multi_setopt(multi_, CURLMOPT_MAX_HOST_CONNECTIONS, 4L);
    thread_ = std::thread([this] { Run(); });
    pthread_setname_np(thread_.native_handle(), kThreadName);
}

CurlWebWorker::~CurlWebWorker() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    // Without the wake-up, the join could wait out the poll's full second.
    curl_multi_wakeup(multi_);
    thread_.join();
    // Run has detached and freed the easy handles by now, as this cleanup requires.
    curl_multi_cleanup(multi_);
    // What never finished is dropped here, on the main thread, undelivered.
    running_.clear();
    incoming_.clear();
}

void CurlWebWorker::Submit(std::string url, UrlScheme scheme, WebRequestOptions options, Deliver deliver) {
    auto t = std::make_unique<Transfer>();
    t->url = std::move(url);
    t->scheme = scheme;
    t->options = options;
    t->deliver = std::move(deliver);
    {
        std::lock_guard lock(mutex_);
        incoming_.push_back(std::move(t));
        // Counted under the same lock as the push, so WaitIdle never takes a queued request for an
        // idle worker.
        ++pending_;
    }
    // A wake-up sent while the thread is not polling is remembered and ends its next poll at once.
    curl_multi_wakeup(multi_);
}

size_t CurlWebWorker::pending() const {
    std::lock_guard lock(mutex_);
    return pending_;
}

bool CurlWebWorker::WaitIdle(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    return idle_.wait_for(lock, limit, [this] { return pending_ == 0; });
}

void CurlWebWorker::Run() {
    for (;;) {
        std::vector<std::unique_ptr<Transfer>> fresh;
        {
            std::lock_guard lock(mutex_);
            if (stop_) break;
            // Taking the whole queue in one swap keeps the lock away from libcurl work, so Submit
            // does not wait for transfers.
            fresh.swap(incoming_);
        }
        for (auto& t : fresh) {
            Transfer& ref = *t;
            // Listed before Begin, which may fail and call Complete; that removes the entry and
            // destroys the transfer, so `ref` must not be used afterwards.
            running_.push_back(std::move(t));
            Begin(ref);
        }

        int active = 0;
        curl_multi_perform(multi_, &active);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            Transfer* t = nullptr;
            curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
            // The result is passed by value because Complete removes the handle, which invalidates
            // msg.
            Complete(*t, msg->data.result);
        }
        // Sleeps until a socket is ready, libcurl's next time-out, or a wake-up from Submit or
        // the destructor.
        curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
    }
    // Shutdown: abort every transfer still running. Their results are never delivered.
    for (auto& t : running_) {
        if (!t->easy) continue;
        curl_multi_remove_handle(multi_, t->easy);
        curl_easy_cleanup(t->easy);
        t->easy = nullptr;
    }
}

void CurlWebWorker::Begin(Transfer& t) {
    CURL* e = curl_easy_init();
    if (!e) {
        Complete(t, CURLE_OUT_OF_MEMORY);
        return;
    }
    t.easy = e;
    curl_easy_setopt(e, CURLOPT_URL, t.url.c_str());
    curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorText);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t.sink);
    // Keeps libcurl from using signals for its time-outs, which does not work reliably in a
    // threaded process.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    // libcurl reads 0 as no time limit, so zero or negative timeouts become 1 ms.
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS,
                     static_cast<long>(std::max<long long>(1, t.options.timeout.count())));
    curl_easy_setopt(e, CURLOPT_USERAGENT, "SpindleCrash/0.1");
    switch (t.scheme) {
        case UrlScheme::Https:
            curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "https");
            curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
            // An https address follows redirects to https alone; the http case below also accepts
            // a move to https.
            curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "https");
            curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
            break;
        default:
            curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
            curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
            curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
            curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
            break;
    }
    if (CURLMcode rc = curl_multi_add_handle(multi_, e); rc != CURLM_OK) {
        // The handle never joined multi_, so it is freed and cleared here; otherwise Complete
        // would try to remove it.
        curl_easy_cleanup(e);
        t.easy = nullptr;
        snprintf(t.errorText, sizeof t.errorText, "%s", curl_multi_strerror(rc));
        Complete(t, CURLE_FAILED_INIT);
    }
}

void CurlWebWorker::Complete(Transfer& t, int curlCode) {
    auto code = static_cast<CURLcode>(curlCode);
    WebResponse r;
    long status = 0, osErrno = 0;
    if (t.easy) {
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
        curl_easy_getinfo(t.easy, CURLINFO_OS_ERRNO, &osErrno);
        curl_multi_remove_handle(multi_, t.easy);
        curl_easy_cleanup(t.easy);
        t.easy = nullptr;
    }
    r.status = static_cast<int>(status);
    r.body = std::move(t.sink.body);
    // Overflow goes first, because OnBody's abort also arrives as a curl error. A transfer that
    // times out midway may carry status 200 and still fails, so the status is judged last.
    if (t.sink.overflow) {
        r.error = "the body is over the 1 MiB limit; only its first " + std::to_string(kWebBodyLimit) +
                  " bytes were kept";
    } else if (code != CURLE_OK) {
        r.error = Describe(code, osErrno, t.options);
        if (t.errorText[0]) r.error += std::string(" (") + t.errorText + ")";
    } else if (status < 200 || status > 299) {
        r.error = "HTTP error " + std::to_string(status);
    } else {
        r.ok = true;
    }

    // The callback travels to the main thread inside the posted work; only an empty shell stays.
    mainThread_.Post([deliver = std::move(t.deliver), r = std::move(r)]() mutable { deliver(std::move(r)); });

    auto it = std::find_if(running_.begin(), running_.end(), [&](const auto& p) { return p.get() == &t; });
    std::unique_ptr<Transfer> done;
    if (it != running_.end()) {
        // Keeps the transfer alive until this function returns, since `t` refers to it.
        done = std::move(*it);
        running_.erase(it);
    }
    {
        // Lowered after the Post, so when WaitIdle returns true the results are already in the
        // main thread queue.
        std::lock_guard lock(mutex_);
        --pending_;
    }
    idle_.notify_all();
}

}  // namespace engine

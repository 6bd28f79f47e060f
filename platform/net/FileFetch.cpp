/*
 * Serves a file address as if it were a web request. PathOf turns the address into a local path, a
 * detached thread reads that file, and the caller waits for it no longer than the timeout. The two
 * sides share one record, guarded by its mutex. Failures come back as text in the response, and ok
 * is set only once the whole body is known to fit the limit.
 */
#include "platform/net/FileFetch.h"

#include <cctype>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/core/WholeFile.h"

namespace engine {

namespace {

// Value of one hex digit in either case, or -1 for any other character.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    const int lower = std::tolower(static_cast<unsigned char>(c));
    return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
}

// The local path of a file address: the host must be empty, "localhost" or "127.0.0.1", a query
// or fragment is left off, and %XX escapes are decoded (an escaped NUL or a broken escape makes the
// address malformed).
std::optional<std::string> PathOf(std::string_view url) {
    // The prefix is skipped by length, not checked: the address must already start with it, and
    // substr throws on a shorter one.
    std::string_view rest = url.substr(std::string_view("file://").size());
    // Cut before decoding, so an escaped %3F or %23 stays part of the path.
    rest = rest.substr(0, rest.find_first_of("?#"));
    const size_t slash = rest.find('/');
    if (slash == std::string_view::npos) return std::nullopt;
    const std::string_view host = rest.substr(0, slash);
    std::string lowered;
    for (char c : host) lowered += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (!lowered.empty() && lowered != "localhost" && lowered != "127.0.0.1") return std::nullopt;
    std::string path;
    for (size_t i = slash; i < rest.size(); ++i) {
        if (rest[i] != '%') {
            path += rest[i];
            continue;
        }
        if (i + 2 >= rest.size()) return std::nullopt;
        const int hi = HexValue(rest[i + 1]), lo = HexValue(rest[i + 2]);
        if (hi < 0 || lo < 0 || (hi == 0 && lo == 0)) return std::nullopt;
        path += static_cast<char>(hi * 16 + lo);
        // Skips the two digits; the loop's own step passes the percent sign.
        i += 2;
    }
    return path;
}

}  // namespace

WebResponse FileFetch::Get(std::string_view url, std::chrono::milliseconds timeout) {
    WebResponse r;
    const std::optional<std::string> path = PathOf(url);
    if (!path) {
        r.error = "malformed address";
        return r;
    }
    // What the reading thread hands back; it outlives a wait that gave up on it.
    struct Read {
        std::mutex mutex;
        std::condition_variable done;
        bool finished = false;
        std::optional<std::string> body;
        std::string why;
    };
    // Shared ownership keeps the record alive for the thread after a timed-out caller has
    // returned. The path is copied into the thread for the same reason.
    auto read = std::make_shared<Read>();
    std::thread([read, path = *path] {
        std::string why;
        std::optional<std::string> body = WholeFile::Text(path, kWebBodyLimit, &why);
        std::lock_guard lock(read->mutex);
        read->body = std::move(body);
        read->why = std::move(why);
        read->finished = true;
        read->done.notify_one();
    }).detach();
    std::optional<std::string> body;
    {
        std::unique_lock lock(read->mutex);
        // The predicate covers a read that finished before the wait began, as well as spurious
        // wakeups.
        if (!read->done.wait_for(lock, timeout, [&] { return read->finished; })) {
            r.error = "timed out after " + std::to_string(timeout.count()) + " ms";
            return r;
        }
        body = std::move(read->body);
        if (!body) {
            r.error = "the file cannot be read (" + read->why + ")";
            return r;
        }
    }
    r.body = std::move(*body);
    // The kept part of the body is returned along with the error, and ok is not set.
    if (r.body.size() > kWebBodyLimit) {
        r.body.resize(kWebBodyLimit);
        r.error = "the body is over the 1 MiB limit; only its first " + std::to_string(kWebBodyLimit) +
                  " bytes were kept";
        return r;
    }
    r.ok = true;
    return r;
}

}  // namespace engine

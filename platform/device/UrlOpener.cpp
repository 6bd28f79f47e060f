/*
 * Checks an address against strict rules for four schemes, records it as opened or refused, and in
 * windowed mode hands it to a launcher. CheckAddress first rejects characters forbidden
 * everywhere, then dispatches on the scheme to one checker each; these return an empty string for
 * acceptance or the reason for refusal. The mutex guards the two records, the mode and the
 * launcher, and is released before logging and launching.
 */
#include "platform/device/UrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <thread>

#include "platform/core/Log.h"

extern char** environ;

namespace engine {

namespace {

// tolower needs a value in unsigned char range, hence the lambda's parameter type.
std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

bool IsAlpha(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsHex(char c) {
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// A host name ("www.example.com", "localhost") or a bracketed IPv6 literal, with an optional port.
bool ValidHostPort(std::string_view a) {
    // Both branches check the host and leave in `a` just the ":port" tail, or nothing, for the
    // shared check below.
    std::string_view host = a;
    if (!a.empty() && a.front() == '[') {
        size_t close = a.find(']');
        // A closing bracket at index 1 means empty brackets.
        if (close == std::string_view::npos || close == 1) return false;
        for (char c : a.substr(1, close - 1))
            if (!IsHex(c) && c != ':' && c != '.') return false;
        host = {};
        a.remove_prefix(close + 1);
        // After "[::1]" only a port may follow: "[::1]:8080" leaves ":8080", while "[::1]x" is
        // refused.
        if (!a.empty() && a.front() != ':') return false;
    } else {
        size_t colon = a.find(':');
        // Without a colon, substr takes the whole text as the host.
        host = a.substr(0, colon);
        a = colon == std::string_view::npos ? std::string_view{} : a.substr(colon);
        if (host.empty() || host.front() == '.' || host.front() == '-' || host.back() == '-') return false;
        for (char c : host)
            if (!IsAlpha(c) && !IsDigit(c) && c != '.' && c != '-') return false;
        if (host.find("..") != std::string_view::npos) return false;
    }
    if (!a.empty()) {  // ":port"
        std::string_view port = a.substr(1);
        // A colon must be followed by one to five digits, so "localhost:" fails.
        if (port.empty() || port.size() > 5) return false;
        for (char c : port)
            if (!IsDigit(c)) return false;
    }
    return true;
}

// "k=v&k=v": the parameters of a query; false when a parameter has no name.
bool SplitQuery(std::string_view q, std::vector<std::pair<std::string_view, std::string_view>>& out) {
    // The views stored in `out` point into the caller's text, which must outlive them. "a=1&b"
    // gives (a, 1) and (b, empty). An empty query, a doubled "&" or a trailing one fails, because
    // each leaves a part without a name.
    while (true) {
        size_t amp = q.find('&');
        std::string_view part = q.substr(0, amp);
        size_t eq = part.find('=');
        std::string_view key = part.substr(0, eq);
        if (key.empty()) return false;
        out.emplace_back(key, eq == std::string_view::npos ? std::string_view{} : part.substr(eq + 1));
        if (amp == std::string_view::npos) return true;
        q.remove_prefix(amp + 1);
    }
}

std::string_view Param(const std::vector<std::pair<std::string_view, std::string_view>>& params,
                       std::string_view key) {
    // The first of several equal names wins. A missing name and an empty value look the same, and
    // both callers refuse either.
    for (auto& [k, v] : params)
        if (k == key) return v;
    return {};
}

bool ValidPackageName(std::string_view id) {
    // Segments of letters, digits and underscores, each starting with a letter, at least two of them.
    int segments = 0;
    size_t start = 0;
    // Start may equal the size, so that a trailing dot yields an empty last segment and
    // "com.example." is refused.
    while (start <= id.size()) {
        size_t dot = id.find('.', start);
        std::string_view seg =
            id.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        if (seg.empty() || !IsAlpha(seg.front())) return false;
        for (char c : seg)
            if (!IsAlpha(c) && !IsDigit(c) && c != '_') return false;
        ++segments;
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    return segments >= 2;
}

bool ValidMailbox(std::string_view m) {
    size_t at = m.find('@');
    // Exactly one "@" is allowed, with something before it.
    if (at == std::string_view::npos || at == 0 || m.find('@', at + 1) != std::string_view::npos)
        return false;
    for (char c : m.substr(0, at))
        if (!IsAlpha(c) && !IsDigit(c) &&
            std::string_view(".!#%*+/=^_{}~-").find(c) == std::string_view::npos)
            return false;
    // Reuses the host rules, then rules out a colon, since a mailbox takes no port.
    return ValidHostPort(m.substr(at + 1)) && m.substr(at + 1).find(':') == std::string_view::npos;
}

std::string CheckHttp(std::string_view rest) {
    if (rest.substr(0, 2) != "//") return "a web address needs \"//\" and a host after its scheme";
    rest.remove_prefix(2);
    // The host part ends at the first "/", "?" or "#", or at the end of the text.
    // "//example.com:80/a?b" leaves "example.com:80".
    size_t end = rest.find_first_of("/?#");
    std::string_view authority = rest.substr(0, end);
    if (authority.empty()) return "the web address has no host";
    if (authority.find('@') != std::string_view::npos)
        return "the web address carries a user name before its host, a common disguise";
    if (!ValidHostPort(authority)) return "the web address has a malformed host";
    return "";
}

std::string CheckMailto(std::string_view rest) {
    size_t q = rest.find('?');
    std::string_view to = rest.substr(0, q);
    // An empty recipient is accepted when a query follows, as in "mailto:?subject=Hi".
    if (to.empty() && q == std::string_view::npos) return "the mail link names no address";
    while (!to.empty()) {
        size_t comma = to.find(',');
        if (!ValidMailbox(to.substr(0, comma))) return "the mail link has a malformed address";
        if (comma == std::string_view::npos) break;
        to.remove_prefix(comma + 1);
        // Catches a trailing comma, which would otherwise end the loop as if the list were
        // complete.
        if (to.empty()) return "the mail link has a malformed address";
    }
    if (q != std::string_view::npos) {
        std::vector<std::pair<std::string_view, std::string_view>> params;
        if (!SplitQuery(rest.substr(q + 1), params)) return "the mail link has a malformed query";
        // Only the names are checked here; the values have passed the character rules of
        // CheckAddress.
        for (auto& [k, v] : params)
            for (char c : k)
                if (!IsAlpha(c) && c != '-') return "the mail link has a malformed query";
    }
    return "";
}

std::string CheckMarket(std::string_view rest) {
    std::vector<std::pair<std::string_view, std::string_view>> params;
    // The prefix is ten characters long, matching the offset at which the query starts; the search
    // prefix below has nine.
    if (rest.substr(0, 10) == "//details?") {
        if (!SplitQuery(rest.substr(10), params)) return "the store address has a malformed query";
        // A missing id arrives as an empty view, which the package check refuses at its first
        // segment.
        if (!ValidPackageName(Param(params, "id")))
            return "the store details address needs id=<package name>";
        return "";
    }
    if (rest.substr(0, 9) == "//search?") {
        if (!SplitQuery(rest.substr(9), params)) return "the store address has a malformed query";
        if (Param(params, "q").empty()) return "the store search address needs q=<words>";
        return "";
    }
    return "only the store's details and search pages may be opened";
}

}  // namespace

// Returns the reason for refusal, or an empty string when the address may be opened. The character
// loop runs first, so the later steps deal with printable ASCII only.
std::string UrlOpener::CheckAddress(std::string_view url) {
    if (url.empty()) return "the address is empty";
    for (size_t i = 0; i < url.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(url[i]);
        if (c <= 0x20 || c >= 0x7f)
            return "the address holds a control character, a blank or a non-ASCII byte";
        if (std::string_view(";|$`<>\"'\\").find(static_cast<char>(c)) != std::string_view::npos)
            return "the address holds a quote or a shell metacharacter";
        // Both digits must lie inside the text: in "a%4" the "%" is at index 1, and 1 + 2 reaches
        // the size of 3.
        if (c == '%' && (i + 2 >= url.size() || !IsHex(url[i + 1]) || !IsHex(url[i + 2])))
            return "the address has a malformed percent escape";
    }
    size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0 || !IsAlpha(url[0])) return "the address has no scheme";
    // Lower-cased because schemes ignore case, so "HTTPS:" is accepted like "https:".
    std::string scheme = Lower(url.substr(0, colon));
    std::string_view rest = url.substr(colon + 1);

    // "&" only between query parameters: after the "?" and before any "#".
    size_t amp = url.find('&');
    // The first "&" must come after the first "?", and none may follow a "#". Without a "#" the
    // second search starts at the end and finds nothing.
    if (amp != std::string_view::npos) {
        size_t q = url.find('?'), hash = url.find('#');
        if (q == std::string_view::npos || amp < q ||
            url.find('&', hash == std::string_view::npos ? url.size() : hash) != std::string_view::npos)
            return "the address holds a shell metacharacter (\"&\" outside its query)";
    }

    if (scheme == "http" || scheme == "https") return CheckHttp(rest);
    if (scheme == "mailto") return CheckMailto(rest);
    if (scheme == "market") return CheckMarket(rest);
    return "the scheme \"" + std::string(scheme) +
           ":\" is not one the game opens (http, https, mailto, market)";
}

UrlOpener::UrlOpener(bool windowed, Launcher launcher)
    : windowed_(windowed), launcher_(std::move(launcher)) {}

// True means accepted and, when windowed, handed to the launcher successfully; headless runs
// return true after recording.
bool UrlOpener::Open(const std::string& url) {
    std::string why = CheckAddress(url);
    if (!why.empty()) {
        {
            std::lock_guard lock(mutex_);
            refused_.push_back(url);
        }
        Log::Warning("OpenURL refused: " + why + ": " + url);
        return false;
    }
    Launcher launcher;
    bool windowed;
    {
        std::lock_guard lock(mutex_);
        // Recorded before the launch, so an address whose opener fails to start is still listed as
        // opened.
        opened_.push_back(url);
        // Copied so that the launcher runs without the mutex; it may then call back into this
        // object without deadlocking, and a concurrent SetLauncher cannot replace it mid-call.
        launcher = launcher_;
        windowed = windowed_;
    }
    if (!windowed) {
        Log::Info("OpenURL: " + url + " (headless: recorded, not opened)");
        return true;
    }
    Log::Info("OpenURL: " + url);
    // The address is an argument of its own, not part of a command line.
    if (!launcher || !launcher({"xdg-open", url})) {
        Log::Error("OpenURL: the desktop's opener (xdg-open) could not be started for " + url);
        return false;
    }
    return true;
}

void UrlOpener::SetWindowed(bool windowed) {
    std::lock_guard lock(mutex_);
    windowed_ = windowed;
}

void UrlOpener::SetLauncher(Launcher launcher) {
    std::lock_guard lock(mutex_);
    launcher_ = std::move(launcher);
}

std::vector<std::string> UrlOpener::opened() const {
    std::lock_guard lock(mutex_);
    return opened_;
}

std::vector<std::string> UrlOpener::refused() const {
    std::lock_guard lock(mutex_);
    return refused_;
}

// Starts the program directly, without a shell, looking it up on the PATH. True means that it was
// started, not that it succeeded.
bool UrlOpener::SpawnDetached(const std::vector<std::string>& argv) {
    if (argv.empty()) return false;
    std::vector<char*> args;
    // posix_spawnp wants non-const pointers but does not change the strings; they belong to argv,
    // which outlives the call.
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    // The argument array must end with a null pointer.
    args.push_back(nullptr);
    pid_t pid = 0;
    // Failure is reported as a non-zero return value rather than through errno.
    if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return false;
    // The opener may stay until the browser exits; reap it without holding the game up.
    std::thread([pid] {
        // The exit status is discarded; the wait is there so that the finished child does not
        // remain as a zombie.
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

}  // namespace engine

#include "platform/net/WebRequest.h"

#include <cctype>
#include <filesystem>

#include "platform/core/Application.h"
#include "platform/core/DesktopBackends.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/net/FileFetch.h"
#include "platform/net/WebWorker.h"

namespace engine {

namespace {

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

// Hands the request to the network thread, reads its file, or fails it at once when it may not go
// out. Either way the result reaches `deliver` through the main thread queue, never inside this
// call: a file's answer is in at the next drain, as the network thread's would be.
void Start(std::string url, WebRequestOptions options, WebWorker::Deliver deliver) {
    Engine& engine = Engine::Current();
    UrlScheme scheme = WebRequest::SchemeOf(url);
    WebResponse r;
    if (scheme == UrlScheme::Other) {
        r.error = "address scheme not allowed: only http, https and file addresses are fetched";
    } else if (scheme == UrlScheme::File) {
        r = FileFetch::Get(url, options.timeout);
    } else if (Application::internetReachability() == NetworkReachability::NotReachable) {
        r.error = "no network connection";
    } else if (WebWorker* worker = WebWorker::Of(engine)) {
        worker->Submit(std::move(url), scheme, options, std::move(deliver));
        return;
    } else {
        r.error = "no network: " + DesktopBackends::LoadError();
    }
    engine.mainThread().Post(
        [deliver = std::move(deliver), r = std::move(r)]() mutable { deliver(std::move(r)); });
}

}  // namespace

WebRequest WebRequest::Get(std::string url, WebRequestOptions options) {
    WebRequest request;
    Start(std::move(url), options, [s = request.state_](WebResponse r) {
        s->response = std::move(r);
        s->done = true;
    });
    return request;
}

void WebRequest::Get(std::string url, Object* owner, Callback done, WebRequestOptions options) {
    bool owned = owner != nullptr;
    Start(std::move(url), options, [life = Ref<Object>(owner), owned, done = std::move(done)](WebResponse r) {
        if (owned && !life) return;  // the owner is gone: nobody to tell
        if (done) done(r);
    });
}

UrlScheme WebRequest::SchemeOf(std::string_view url) {
    if (StartsWithNoCase(url, "https://")) return UrlScheme::Https;
    if (StartsWithNoCase(url, "http://")) return UrlScheme::Http;
    if (StartsWithNoCase(url, "file://")) return UrlScheme::File;
    return UrlScheme::Other;
}

std::string WebRequest::FileUrl(const std::string& path) {
    std::error_code ec;
    std::filesystem::path p = std::filesystem::absolute(path, ec);
    std::string text = ec ? path : p.generic_string();
    static const char* kHex = "0123456789ABCDEF";
    std::string url = "file://";
    for (unsigned char c : text) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (plain || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
            url += static_cast<char>(c);
        } else {
            url += '%';
            url += kHex[c >> 4];
            url += kHex[c & 15];
        }
    }
    return url;
}

}  // namespace engine

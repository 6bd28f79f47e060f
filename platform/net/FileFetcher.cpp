#include "platform/net/FileFetcher.h"

#include <sys/stat.h>

#include <cctype>
#include <fstream>

namespace engine {

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The local path of a file address: file:///p, file://localhost/p or file://127.0.0.1/p, with
// %XX decoded, the query and fragment left off. False for another host or an encoded NUL.
bool PathOf(const std::string& url, std::string& rawPath, std::string& path) {
    const std::string rest = url.substr(7);  // after "file://", any case
    const size_t slash = rest.find('/');
    if (slash == std::string::npos) return false;
    std::string host = rest.substr(0, slash);
    for (char& c : host) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (!host.empty() && host != "localhost" && host != "127.0.0.1") return false;
    rawPath = rest.substr(slash, rest.find_first_of("?#", slash) - slash);
    path.clear();
    for (size_t i = 0; i < rawPath.size(); ++i) {
        if (rawPath[i] == '%' && i + 2 < rawPath.size() && HexValue(rawPath[i + 1]) >= 0 &&
            HexValue(rawPath[i + 2]) >= 0) {
            const char c = static_cast<char>(HexValue(rawPath[i + 1]) * 16 + HexValue(rawPath[i + 2]));
            if (c == '\0') return false;
            path += c;
            i += 2;
        } else {
            path += rawPath[i];
        }
    }
    return true;
}

}  // namespace

WebResponse FileFetcher::Read(const std::string& url) {
    WebResponse r;
    std::string rawPath, path;
    if (!PathOf(url, rawPath, path)) {
        r.error = "malformed address";
        return r;
    }
    // libcurl answers a directory with an empty body.
    struct stat st {};
    if (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        r.ok = true;
        return r;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) {
        r.error = "file not found or not readable (Couldn't open file " + rawPath + ")";
        return r;
    }
    // One byte past the limit tells a body that fills it from one that is over it.
    r.body.resize(kWebBodyLimit + 1);
    in.read(r.body.data(), static_cast<std::streamsize>(r.body.size()));
    if (in.bad()) {
        r.body.clear();
        r.error = "file not found or not readable (Couldn't read file " + rawPath + ")";
        return r;
    }
    r.body.resize(static_cast<size_t>(in.gcount()));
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

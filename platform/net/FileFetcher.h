#pragma once
// Reads the files of file addresses (the bundled remote settings and advert configuration that
// every run fetches) for WebRequest, so a run that fetches nothing from a server never loads the
// network library. Answers as libcurl would: the body up to kWebBodyLimit, status 0, and the same
// wording for a file that is missing or too long.

#include <string>

#include "platform/net/WebRequest.h"

namespace engine {

class FileFetcher {
public:
    // The response for `url`, a file address.
    static WebResponse Read(const std::string& url);
};

}  // namespace engine

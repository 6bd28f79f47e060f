#pragma once
// The read behind a file address (file:///path, or file://localhost/path): the local file whole,
// up to the body limit, with the answers a web transfer gives (WebResponse). A local file is read
// on the main thread at once: it needs no network thread, and the answer then lands on the same
// frame of every run.

#include <string_view>

#include "platform/net/WebRequest.h"

namespace engine {

class FileFetch {
public:
    static WebResponse Get(std::string_view url);
};

}  // namespace engine
